/*
 * Checks the TAI - UTC lookup for a day and the day after it in two ways: against a plain scan of
 * the leap table over a long run of days, and against neighbouring rows directly at each step.
 */
#include "time/time_scales.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "data/load_time_tables.hpp"
#include "time/calendar.hpp"

namespace {

using epochra::LEAP_JDS;
using epochra::TAI_MINUS_UTC;

// TAI - UTC on a day by reading the whole table in order, the plain way.
double tai_minus_utc_read_in_order(std::int64_t mjd_day) {
    const double midnight = static_cast<double>(mjd_day) + epochra::MJD_OFFSET;
    // Days before the first row match nothing below and keep this value.
    double value = TAI_MINUS_UTC[0];
    for (std::size_t row = 0; row < LEAP_JDS.size(); ++row) {
        // The last match wins, so the rows must ascend by date; <= makes a row count from its own
        // midnight.
        if (LEAP_JDS[row] <= midnight) value = TAI_MINUS_UTC[row];
    }
    return value;
}

TEST(TaiMinusUtcAround, EveryDayFromBeforeTheTableToAfterItMatchesAReadInOrder) {
    // MJD 36000 is 1957, 80000 is 2078: before the first row to long after the last.
    for (std::int64_t day = 36000; day <= 80000; ++day) {
        const epochra::TaiMinusUtcAround around = epochra::tai_minus_utc_around(day);
        // ASSERT stops at the first wrong day instead of reporting up to 44001 of them.
        ASSERT_EQ(around.on_day, tai_minus_utc_read_in_order(day)) << "MJD " << day;
        ASSERT_EQ(around.on_next_day, tai_minus_utc_read_in_order(day + 1)) << "MJD " << day;
    }
}

TEST(TaiMinusUtcAround, StepsOnTheDayOfEveryRow) {
    // Row 0 is left out because it has no earlier row to step from.
    for (std::size_t row = 1; row < LEAP_JDS.size(); ++row) {
        const auto day = static_cast<std::int64_t>(LEAP_JDS[row] - epochra::MJD_OFFSET);
        const epochra::TaiMinusUtcAround eve = epochra::tai_minus_utc_around(day - 1);
        EXPECT_EQ(eve.on_day, TAI_MINUS_UTC[row - 1]) << "row " << row;
        EXPECT_EQ(eve.on_next_day, TAI_MINUS_UTC[row]) << "row " << row;
        EXPECT_EQ(epochra::tai_minus_utc_around(day).on_day, TAI_MINUS_UTC[row]) << "row " << row;
    }
}

}  // namespace
