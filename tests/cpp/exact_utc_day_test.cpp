// The exact UTC day and time of day of the calendar fields.  Python sees only
// the offsets chosen from the day; the nanoseconds into the day, and fields
// at the ends of the 32-bit range, are checked here against a 128-bit count.

#include "array/utc_day_cursor.hpp"
#include "time/calendar.hpp"
#include "util/int128.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>

namespace {

using epochra::DateTime;
using epochra::exact_utc_day;

constexpr std::int32_t LOW = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t NS_PER_DAY = 86400LL * 1000000000LL;

struct Case {
    DateTime given;
    std::int64_t mjd;
    std::int64_t nanosecond_of_day;
};

TEST(ExactUtcDay, SpellingsOfInstantsNearALeapSecond) {
    const Case cases[] = {
        {DateTime(2017, 1, 1), 57754, 0},
        {DateTime(2017, 1, 1, 0, 0, 0, -1), 57753, NS_PER_DAY - 1},
        {DateTime(2016, 12, 31, 23, 59, 59, 999999999), 57753, NS_PER_DAY - 1},
        {DateTime(2016, 12, 31, 23, 59, 59, 999981000), 57753, NS_PER_DAY - 19000},
        {DateTime(2017, 1, 2, -24), 57754, 0},
        {DateTime(2017, 1, 2, 0, -1, 59, 1000000000), 57755, 0},
        {DateTime(2016, 12, 32, 0, 0, -1), 57753, NS_PER_DAY - 1000000000},
        {DateTime(2017, 1, 1, 0, 0, 0, -1000000000), 57753, NS_PER_DAY - 1000000000},
        {DateTime(2000, 1, 1, 12), 51544, NS_PER_DAY / 2},
        {DateTime(2019, 13, 1), 58849, 0},
    };
    for (const Case& c : cases) {
        const auto day = exact_utc_day(c.given);
        EXPECT_EQ(day.mjd, c.mjd) << c.given.year << "-" << c.given.month << "-" << c.given.day;
        EXPECT_EQ(day.nanosecond_of_day, c.nanosecond_of_day) << c.mjd;
    }
}

TEST(ExactUtcDay, MostNegativeFieldsAreFoldedWithoutOverflow) {
    DateTime d(2020, 1, 1);
    d.hour = LOW;
    d.minute = LOW;
    d.second = LOW;
    d.nanosecond = LOW;
    const auto day = exact_utc_day(d);
    // The expected values in 128-bit integers, where no sum can overflow.
    using epochra::Int128;
    const Int128 ns = (((static_cast<Int128>(LOW) * 60 + LOW) * 60 + LOW) * 1000000000) + LOW;
    const Int128 total = static_cast<Int128>(58849) * NS_PER_DAY + ns;
    Int128 expected_day = total / NS_PER_DAY;
    if (total % NS_PER_DAY < 0) expected_day -= 1;
    EXPECT_EQ(day.mjd, static_cast<std::int64_t>(expected_day));
    EXPECT_EQ(day.nanosecond_of_day, static_cast<std::int64_t>(total - expected_day * NS_PER_DAY));
    // Wherever the day and its nanosecond come out at all, they are in range.
    EXPECT_GE(day.nanosecond_of_day, 0);
    EXPECT_LT(day.nanosecond_of_day, NS_PER_DAY);
}

}  // namespace

// Instants read in runs that share year, month and day, the calendar worked
// out once a run: the same day and time as each instant alone, where the
// time of day folds across midnight, into a leap second's day, and back.
TEST(ExactUtcDay, CursorOverRunsOfADayGivesEachInstantsOwn) {
    // The fields as written, not normalised: the cursor folds what
    // exact_utc_day folds.
    const DateTime::FieldsOnly raw{};
    const DateTime fields[] = {
        DateTime(raw, 2016, 12, 31, 23, 59, 59, 999999999),
        DateTime(raw, 2016, 12, 31, 23, 59, 60, 500000000),
        DateTime(raw, 2016, 12, 31, 24, 0, 0, 0),
        DateTime(raw, 2016, 12, 31, 0, 0, 0, -1),
        DateTime(raw, 2016, 12, 32, 0, 0, -1, 0),
        DateTime(raw, 2016, 12, 32, 12, 0, 0, 0),
        DateTime(raw, 2017, 1, 1, 0, 0, 0, -1000000000),
        DateTime(raw, 2017, 1, 1, 0, 0, 0, 0),
        DateTime(raw, 2017, 1, 1, -24, 0, 0, 0),
        DateTime(raw, 2016, 12, 31, 12, 0, 0, 0),
        DateTime(raw, 2019, 13, 1, 1, 2, 3, 4),
        DateTime(raw, 2019, 13, 1, 25, 0, 0, 0),
    };
    epochra::CalendarColumns columns;
    columns.resize(std::size(fields));
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const DateTime& f = fields[i];
        columns.year[i] = f.year;
        columns.month[i] = f.month;
        columns.day[i] = f.day;
        columns.hour[i] = f.hour;
        columns.minute[i] = f.minute;
        columns.second[i] = f.second;
        columns.nanosecond[i] = f.nanosecond;
    }
    epochra::UtcDayCursor cursor(columns);
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const auto expected = exact_utc_day(fields[i]);
        const auto got = cursor.at(i);
        EXPECT_EQ(got.mjd, expected.mjd) << i;
        EXPECT_EQ(got.nanosecond_of_day, expected.nanosecond_of_day) << i;
    }
}
