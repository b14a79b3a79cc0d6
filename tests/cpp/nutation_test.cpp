// The nutation series forms each term's sine and cosine by angle addition from
// the five fundamental arguments.  These tests hold it to the same series
// evaluated term by term in extended precision (long double: x87's 64-bit
// significand on x86-64, 113 bits on Linux aarch64) from the same double
// fundamental arguments, and to the published values at J2000.  Where long
// double is double (MSVC, macOS arm64) there is no such reference, and those
// tests are skipped.

#include "frames/nutation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include "data/load_time_tables.hpp"
#include "frames/fundamental_arguments.hpp"
#include "util/angles.hpp"

namespace {

// The fundamental arguments exactly as the module forms them.
epochra::FundamentalArguments arguments_at(double t) {
    return epochra::fundamental_arguments(t, std::pow(t, 3));
}

// The series term by term: arguments, sines and amplitudes in long double.
std::array<long double, 2> extended_nutation(double t) {
    using namespace epochra;
    const FundamentalArguments a = arguments_at(t);
    long double psi = 0, epsilon = 0;
    for (std::size_t i = 0; i < PL.size(); ++i) {
        const long double argument =
            PL[i] * (long double)a.l + PLPRIME[i] * (long double)a.l_prime +
            PF[i] * (long double)a.f + PD[i] * (long double)a.d + POMEGA[i] * (long double)a.omega;
        const long double degrees = 1.0L / 36000000;
        const long double radian = 3.14159265358979323846264338327950288L / 180;
        psi += (P7[i] * (long double)t + P6[i]) * degrees * radian * std::sin(argument);
        epsilon += (P9[i] * (long double)t + P8[i]) * degrees * radian * std::cos(argument);
    }
    return {psi, epsilon};
}

// The series term by term in double, each argument rounded and given to the
// C library's sincos: the straightforward evaluation.
std::array<double, 2> plain_nutation(double t) {
    using namespace epochra;
    const FundamentalArguments a = arguments_at(t);
    double psi = 0, epsilon = 0;
    for (std::size_t i = 0; i < PL.size(); ++i) {
        const double argument = PL[i] * a.l + PLPRIME[i] * a.l_prime + PF[i] * a.f + PD[i] * a.d +
                                POMEGA[i] * a.omega;
        double s, c;
        epochra::sin_cos(argument, s, c);
        psi += ((P7[i] * t + P6[i]) / 36000000) * PI / 180 * s;
        epsilon += ((P9[i] * t + P8[i]) / 36000000) * PI / 180 * c;
    }
    return {psi, epsilon};
}

// Whether long double carries more bits than double, so that the series in it
// is a reference for the one in double.
bool long_double_is_extended() { return std::numeric_limits<long double>::digits > 53; }

#define SKIP_UNLESS_LONG_DOUBLE_IS_EXTENDED()                                            \
    if (!long_double_is_extended())                                                      \
    GTEST_SKIP() << "long double has no more than 53 bits here, as double: no extended " \
                    "reference series to hold the module's to"

struct Worst {
    double series = 0;  // the module's series against the extended one
    double plain = 0;   // the plain double series against the extended one
};

// Every 0.0001 century (about 3.7 days) over 1970 .. 2035 and beyond.
Worst worst_errors(double first, double last) {
    Worst worst;
    for (double t = first; t <= last; t += 0.0001) {
        const auto series = epochra::nutation_iau1980(t);
        const auto plain = plain_nutation(t);
        const auto extended = extended_nutation(t);
        for (int k = 0; k < 2; ++k) {
            worst.series = std::max(worst.series, (double)std::fabs(series[k] - extended[k]));
            worst.plain = std::max(worst.plain, (double)std::fabs(plain[k] - extended[k]));
        }
    }
    return worst;
}

TEST(Nutation, MatchesTheExtendedPrecisionSeries) {
    SKIP_UNLESS_LONG_DOUBLE_IS_EXTENDED();
    // The products carry a few units in the last place of 1 into amplitudes
    // below 1e-4 rad; the straightforward series loses more to its rounded
    // arguments of up to a few thousand radians (a half ulp of 2F at 2020,
    // 1.1e-13, times 6.4e-6 rad for the second term).
    const Worst worst = worst_errors(-0.3, 0.35);
    std::printf("worst error: series %.3g rad, plain double series %.3g rad\n", worst.series,
                worst.plain);
    EXPECT_LE(worst.series, 2e-19);
    EXPECT_LE(worst.series, worst.plain);
}

TEST(Nutation, StaysAccurateCenturiesAway) {
    SKIP_UNLESS_LONG_DOUBLE_IS_EXTENDED();
    // The powers grow no error with the size of the arguments: the library's
    // sines of the five fundamental arguments are correctly reduced.
    const Worst worst = worst_errors(-3.0, -2.99);
    EXPECT_LE(worst.series, 2e-19);
    const Worst later = worst_errors(4.99, 5.0);
    EXPECT_LE(later.series, 2e-19);
}

TEST(Nutation, GivenTheCubeGivesTheSameBits) {
    for (double t = -0.31; t <= 0.31; t += 0.0137) {
        const auto own = epochra::nutation_iau1980(t);
        const auto given = epochra::nutation_iau1980(t, std::pow(t, 3));
        EXPECT_EQ(own[0], given[0]) << t;
        EXPECT_EQ(own[1], given[1]) << t;
    }
}

TEST(Nutation, AtJ2000) {
    // T = 0: delta psi = -13.92337", delta epsilon = -5.77381".
    const auto n = epochra::nutation_iau1980(0.0);
    EXPECT_NEAR(n[0], -6.75024126194351e-5, 3e-20);
    EXPECT_NEAR(n[1], -2.7992225255326218e-5, 1e-20);
}

}  // namespace
