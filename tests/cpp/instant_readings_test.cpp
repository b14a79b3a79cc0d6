// Columns read out of calendar columns and made from counts of nanoseconds:
// two-part Julian Dates across a leap second, the exact steps of evenly
// spaced sequences and what they refuse.

#include "array/instant_readings.hpp"
#include "array/instants_from_counts.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "array/column_fault.hpp"
#include "array/instant_store.hpp"

namespace {

using epochra::CalendarColumns;
using epochra::ColumnFault;
using epochra::Nanoseconds;
using epochra::TwoPartScale;

constexpr std::int64_t SECOND = 1000000000;

// Half a second before and after the leap second that ended 2016: one
// second apart in the calendar fields, whose days have 86400 s, two apart on
// the uniform scales.
std::shared_ptr<const CalendarColumns> around_leap_second() {
    auto columns = std::make_shared<CalendarColumns>();
    columns->resize(2);
    columns->set_normalised(0, 2016, 12, 31, 23, 59, 59, 500000000);
    columns->set_normalised(1, 2017, 1, 1, 0, 0, 0, 500000000);
    return columns;
}

TEST(TwoPartDates, CountTheLeapSecondOnTheUniformScales) {
    epochra::InstantStore store(around_leap_second());
    const double* tai_minus_utc = store.column(epochra::Quantity::tai_minus_utc, {}).data();
    struct Case {
        TwoPartScale scale;
        const double* offset;
        double day[2];
        std::int64_t into_day[2];  // nanoseconds into the day
    };
    const Case cases[] = {
        {TwoPartScale::utc, nullptr, {2457753.5, 2457754.5},
         {86399 * SECOND + SECOND / 2, SECOND / 2}},
        // TAI - UTC is 36 s before the leap second, 37 s after it.
        {TwoPartScale::tai, tai_minus_utc, {2457754.5, 2457754.5},
         {35 * SECOND + SECOND / 2, 37 * SECOND + SECOND / 2}},
        {TwoPartScale::tt, tai_minus_utc, {2457754.5, 2457754.5}, {67684000000, 69684000000}},
    };
    for (const Case& c : cases) {
        double day[2], fraction[2];
        epochra::fill_two_part_dates(store.fields(), c.scale, c.offset, day, fraction, {});
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(day[i], c.day[i]) << static_cast<int>(c.scale) << " " << i;
            // The nearest double to the exact fraction of the day.
            EXPECT_EQ(fraction[i], static_cast<double>(c.into_day[i]) / 86400e9)
                << static_cast<int>(c.scale) << " " << i;
        }
    }
}

// The instants of a sequence as nanoseconds since MJD 0.
std::vector<Nanoseconds> counts_of(const CalendarColumns& columns) {
    std::vector<Nanoseconds> counts;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        counts.push_back(epochra::nanoseconds_of(columns.utc_day_at(i)));
    }
    return counts;
}

std::string message_of(void (*make)()) {
    try {
        make();
    } catch (const ColumnFault& fault) {
        EXPECT_EQ(fault.kind(), epochra::FaultKind::value);
        return fault.what();
    }
    return "nothing thrown";
}

const Nanoseconds J2000 = Nanoseconds{51544} * epochra::NANOSECONDS_PER_DAY;

TEST(Sequences, StepsAreExactToTheNearestNanosecond) {
    struct Case {
        const char* what;
        void (*fill)(CalendarColumns&);
        std::vector<std::int64_t> offsets;  // from J2000, ns
    };
    const Case cases[] = {
        {"a second in three steps, thirds rounded to the nearest",
         [](CalendarColumns& c) { epochra::fill_linspace(J2000, J2000 + SECOND, 4, c, {}); },
         {0, 333333333, 666666667, SECOND}},
        {"half nanoseconds round upwards, also backwards",
         [](CalendarColumns& c) { epochra::fill_linspace(J2000 + 3, J2000, 3, c, {}); },
         {3, 2, 0}},
        {"one instant is the start", [](CalendarColumns& c) {
             epochra::fill_linspace(J2000, J2000 + SECOND, 1, c, {}); }, {0}},
        {"arange excludes the stop",
         [](CalendarColumns& c) { epochra::fill_arange(J2000, J2000 + 9, 3, c, {}); },
         {0, 3, 6}},
        {"arange steps backwards",
         [](CalendarColumns& c) { epochra::fill_arange(J2000, J2000 - 10, -4, c, {}); },
         {0, -4, -8}},
        {"arange away from the stop is empty",
         [](CalendarColumns& c) { epochra::fill_arange(J2000, J2000 + 10, -1, c, {}); }, {}},
    };
    for (const Case& c : cases) {
        CalendarColumns columns;
        c.fill(columns);
        std::vector<Nanoseconds> expected;
        for (std::int64_t offset : c.offsets) expected.push_back(J2000 + offset);
        EXPECT_EQ(counts_of(columns), expected) << c.what;
    }
}

TEST(Sequences, RefuseWhatTheyCannotMake) {
    EXPECT_EQ(message_of([] {
                  CalendarColumns c;
                  epochra::fill_linspace(J2000, J2000, -1, c, {});
              }),
              "n: must not be negative, got -1");
    EXPECT_EQ(message_of([] {
                  CalendarColumns c;
                  epochra::fill_linspace(J2000, J2000, std::int64_t{1} << 40, c, {});
              }),
              "n: too many instants over so long a span");
    // 2^86 ns (2.5 billion years, the span of the calendar fields) in 2^39
    // steps: the products 2 k span would pass 127 bits.
    EXPECT_EQ(message_of([] {
                  CalendarColumns c;
                  epochra::fill_linspace(J2000, J2000 + (Nanoseconds{1} << 86),
                                         (std::int64_t{1} << 39) + 1, c, {});
              }),
              "n: too many instants over so long a span");
    EXPECT_EQ(message_of([] {
                  CalendarColumns c;
                  epochra::fill_arange(J2000, J2000 + (Nanoseconds{1} << 41), 1, c, {});
              }),
              "step: the sequence would hold more than 2^40 instants");
    EXPECT_EQ(message_of([] { epochra::count_of_julian_date(2451545.0, 1e300, 7); }),
              "jd2[7]: not a finite Julian Date within 10^10 days of its epoch");
}

}  // namespace
