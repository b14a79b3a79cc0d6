// Sequences set up their instants four at a time, with the nutation series in
// vector lanes.  Every lane must give exactly the bits of the same instant set
// up alone, whichever kernel runs the lanes: the portable one, the AVX2 one,
// or the one the dispatch chooses for this CPU.  Bits, not tolerances: each
// field is compared as its 64-bit pattern.

#include "time/batched_setup.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "data/nutation_iau1980_series.hpp"
#include "frames/nutation.hpp"
#include "frames/nutation_lanes.hpp"
#include "time/sequences.hpp"

namespace {

using epochra::DateTime;

std::uint64_t bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// Every field and every matrix of two instants, bit for bit.
void expect_same_bits(const DateTime& got, const DateTime& want, const std::string& where) {
    SCOPED_TRACE(where);
    const std::array<std::int32_t, 7> got_fields{got.year,   got.month,  got.day,       got.hour,
                                                 got.minute, got.second, got.nanosecond};
    const std::array<std::int32_t, 7> want_fields{want.year,      want.month,  want.day,
                                                  want.hour,      want.minute, want.second,
                                                  want.nanosecond};
    EXPECT_EQ(got_fields, want_fields);
    const std::array<std::pair<const char*, double DateTime::*>, 18> scalars{{
        {"jd_utc", &DateTime::jd_utc},
        {"jd_ut1", &DateTime::jd_ut1},
        {"jd_tai", &DateTime::jd_tai},
        {"jd_tt", &DateTime::jd_tt},
        {"mjd_utc", &DateTime::mjd_utc},
        {"mjd_ut1", &DateTime::mjd_ut1},
        {"mjd_tai", &DateTime::mjd_tai},
        {"mjd_tt", &DateTime::mjd_tt},
        {"centuries_tt", &DateTime::centuries_tt},
        {"gmst", &DateTime::gmst},
        {"gast", &DateTime::gast},
        {"delta_psi", &DateTime::delta_psi},
        {"delta_epsilon", &DateTime::delta_epsilon},
        {"mean_obliquity", &DateTime::mean_obliquity},
        {"px", &DateTime::px},
        {"py", &DateTime::py},
        {"tai_minus_utc", &DateTime::tai_minus_utc},
        {"ut1_minus_utc", &DateTime::ut1_minus_utc},
    }};
    for (const auto& [name, member] : scalars) {
        EXPECT_EQ(bits(got.*member), bits(want.*member)) << name;
    }
    const std::array<Eigen::Matrix3d (DateTime::*)() const, 6> matrices{
        &DateTime::j2000_to_mod, &DateTime::mod_to_tod,   &DateTime::tod_to_teme,
        &DateTime::teme_to_gtod, &DateTime::gtod_to_itrf, &DateTime::itrf_to_j2000};
    for (std::size_t m = 0; m < matrices.size(); ++m) {
        const Eigen::Matrix3d a = (got.*matrices[m])();
        const Eigen::Matrix3d b = (want.*matrices[m])();
        EXPECT_EQ(std::memcmp(a.data(), b.data(), sizeof(double) * 9), 0) << "matrix " << m;
    }
}

DateTime fields_only(const DateTime& d) {
    return DateTime(DateTime::FieldsOnly{}, d.year, d.month, d.day, d.hour, d.minute, d.second,
                    d.nanosecond);
}

// Instants where the tables and the series are at their edges: both sides of
// every leap-second midnight from 1972 to 2017, the first and last days of the
// daily table and beyond them, centuries far from J2000, fields that carry,
// and random instants from 1960 to 2040.
std::vector<DateTime> instants_at_the_edges() {
    std::vector<DateTime> out;
    // {year, month} of a leap second's midnight, then the day before it.
    const int leap_days[][5] = {{1972, 1, 1971, 12, 31}, {1972, 7, 1972, 6, 30},
                                {1981, 7, 1981, 6, 30},  {1990, 1, 1989, 12, 31},
                                {1999, 1, 1998, 12, 31}, {2006, 1, 2005, 12, 31},
                                {2012, 7, 2012, 6, 30},  {2015, 7, 2015, 6, 30},
                                {2017, 1, 2016, 12, 31}};
    for (const auto& day : leap_days) {
        out.emplace_back(day[2], day[3], day[4], 23, 59, 59, 999999999);
        out.emplace_back(day[0], day[1], 1, 0, 0, 0, 0);
        out.emplace_back(day[0], day[1], 1, 0, 0, 0, 1);
        out.emplace_back(day[2], day[3], day[4], 23, 59, 60, 500000000);  // carries
    }
    out.emplace_back(1992, 5, 1);  // first day of the daily table
    out.emplace_back(1992, 4, 30, 23, 59, 59, 999999999);
    out.emplace_back(2028, 7, 10, 12);  // near its last day
    out.emplace_back(2040, 1, 1);       // past it
    out.emplace_back(1000, 1, 1);
    out.emplace_back(3000, 12, 31, 23, 59, 59);
    out.emplace_back(-4712, 1, 1, 12);
    out.emplace_back(2000, 1, 1, 12);  // t = 0
    std::mt19937_64 rng(20261216);
    std::uniform_int_distribution<std::int32_t> year(1960, 2040), month(1, 12), day(1, 28),
        hour(0, 23), minute(0, 59), second(0, 59), ns(0, 999999999);
    for (int i = 0; i < 400; ++i) {
        out.emplace_back(year(rng), month(rng), day(rng), hour(rng), minute(rng), second(rng),
                         ns(rng));
    }
    return out;
}

struct NamedKernel {
    const char* name;
    epochra::NutationLanesKernel kernel;
};

std::vector<NamedKernel> kernels() {
    std::vector<NamedKernel> out{{"portable", epochra::nutation_lanes_portable},
                                 {"dispatched", epochra::nutation_lanes_kernel()}};
#if EPOCHRA_AVX2_KERNEL
    if (epochra::cpu_has_avx2()) out.push_back({"avx2", epochra::nutation_lanes_avx2});
#endif
    return out;
}

TEST(BatchedSetup, EveryLaneOfEveryKernelGivesTheBitsOfSetupAlone) {
    const std::vector<DateTime> alone = instants_at_the_edges();
    for (const NamedKernel& k : kernels()) {
        std::vector<DateTime> batch;
        for (const DateTime& d : alone) batch.push_back(fields_only(d));
        epochra::setup_in_lanes(batch.data(), batch.size(), k.kernel);
        for (std::size_t i = 0; i < alone.size(); ++i) {
            expect_same_bits(batch[i], alone[i],
                             std::string(k.name) + " instant " + std::to_string(i));
        }
    }
}

// Counts that leave a last group shorter than the lanes, and an empty one.
TEST(BatchedSetup, CountsThatAreNotMultiplesOfTheLanes) {
    const std::vector<DateTime> alone = instants_at_the_edges();
    for (const NamedKernel& k : kernels()) {
        for (std::size_t count : {0, 1, 2, 3, 5, 6, 7, 9}) {
            std::vector<DateTime> batch;
            for (std::size_t i = 0; i < count; ++i) batch.push_back(fields_only(alone[i]));
            epochra::setup_in_lanes(batch.data(), count, k.kernel);
            for (std::size_t i = 0; i < count; ++i) {
                expect_same_bits(batch[i], alone[i],
                                 std::string(k.name) + " count " + std::to_string(count) +
                                     " instant " + std::to_string(i));
            }
        }
    }
}

// The kernels alone, on arbitrary inputs (not only sines and cosines of real
// arguments): each lane equals the double series of its own inputs.
TEST(NutationLanes, EachLaneEqualsTheDoubleSeries) {
    std::mt19937_64 rng(1980);
    std::uniform_real_distribution<double> t(-50.0, 50.0), unit(-1.0, 1.0);
    for (const NamedKernel& k : kernels()) {
        for (int round = 0; round < 2000; ++round) {
            epochra::NutationLanesIn in;
            for (int lane = 0; lane < epochra::NUTATION_LANES; ++lane) {
                in.t[lane] = t(rng);
                // The ten members, each from its own draw.
                double members[sizeof(epochra::FundamentalPhases<double>) / sizeof(double)];
                for (double& m : members) m = unit(rng);
                std::memcpy(&in.phases[lane], members, sizeof members);
            }
            epochra::NutationLanesOut out;
            k.kernel(in, out);
            for (int lane = 0; lane < epochra::NUTATION_LANES; ++lane) {
                const std::array<double, 2> alone =
                    epochra::nutation_iau1980_series<double>(in.t[lane], in.phases[lane]);
                ASSERT_EQ(bits(out.delta_psi[lane]), bits(alone[0])) << k.name << " lane " << lane;
                ASSERT_EQ(bits(out.delta_epsilon[lane]), bits(alone[1]))
                    << k.name << " lane " << lane;
            }
        }
    }
}

// A whole sequence, past the first chunk of 65536 and across a leap second:
// element k is jd_to_datetime of its own Julian Date.
TEST(BatchedSetup, LinspaceElementsAreTheirJulianDatesSetUpAlone) {
    const DateTime start(2016, 12, 31, 23, 50), end(2017, 1, 1, 0, 10);
    const std::int32_t n = 65537 + 6;
    const epochra::DateTimeArray seq = epochra::datetime_linspace(start, end, n);
    ASSERT_EQ(seq.datetimes.size(), static_cast<std::size_t>(n));
    const double step = (end.jd_utc - start.jd_utc) / static_cast<double>(n - 1);
    for (std::int32_t k = 0; k < n; ++k) {
        const DateTime alone =
            epochra::jd_to_datetime(static_cast<double>(k) * step + start.jd_utc);
        if (k % 997 == 0 || k >= 65530) {
            expect_same_bits(seq.datetimes[k], alone, "element " + std::to_string(k));
        } else {
            ASSERT_EQ(bits(seq.datetimes[k].gast), bits(alone.gast)) << k;
            ASSERT_EQ(bits(seq.datetimes[k].delta_epsilon), bits(alone.delta_epsilon)) << k;
        }
    }
}

}  // namespace
