#ifndef EPOCHRA_TIME_TIME_SCALES_HPP
#define EPOCHRA_TIME_TIME_SCALES_HPP

// UTC to TAI, TT and UT1, and polar motion, from the leap-second table and the
// daily Earth-orientation table: those of a TimeTables (time/time_tables.hpp)
// where one is given, the compiled ones otherwise.
//
// Outside the tables the nearest row holds: before 1972-01-01 TAI - UTC is
// the first row's 10 s; before the daily table's first day (1992-05-01) and
// after its last day, the first or last daily row gives UT1 - UTC, x and y.
// No lookup reads outside a table.

#include <cstdint>

#include "time/time_tables.hpp"

namespace epochra {

// TT - TAI, seconds.
inline constexpr double TT_MINUS_TAI = 32.184;

// TAI - UTC in seconds on the UTC day with Modified Julian Date `mjd_day`
// and on the day after it.  Each table value applies from 00:00 UTC of its
// own date, that instant included, so the whole day takes one value.  The day
// is the exact one of the calendar fields (exact_utc_day), not the rounded
// Julian Date: an instant a few microseconds before the midnight of a leap
// second keeps the old value.  The next day's value is what the daily table
// needs to take a leap second out of UT1 - UTC; both come from one pass.
struct TaiMinusUtcAround {
    double on_day;
    double on_next_day;
};
TaiMinusUtcAround tai_minus_utc_around(const TimeTables& tables, std::int64_t mjd_day);
TaiMinusUtcAround tai_minus_utc_around(std::int64_t mjd_day);

// Where an instant falls in the daily table: the values are
// (1 - fraction) * column[row] + fraction * column[next].  Inside the table
// next = row + 1; outside it row = next = the nearest end row and fraction = 0.
struct DailyTablePosition {
    int row;
    int next;
    double fraction;
};

// The row is that of the exact UTC day `mjd_day` holding the instant; the
// fraction is mjd_utc - mjd_day, which is 1.0 when the rounded mjd_utc of an
// instant just before midnight is the midnight itself, so the day's end still
// interpolates towards the next row rather than taking it.
inline DailyTablePosition daily_table_position(const TimeTables& tables, std::int64_t mjd_day,
                                               double mjd_utc) {
    const double day = static_cast<double>(mjd_day);
    const double first = tables.eop_mjd[0];
    const int last = tables.eop_rows - 1;
    if (!(day >= first)) return {0, 0, 0.0};
    if (day >= first + last) return {last, last, 0.0};
    const int row = static_cast<int>(day - first);
    return {row, row + 1, mjd_utc - day};
}
DailyTablePosition daily_table_position(std::int64_t mjd_day, double mjd_utc);

// UT1 - UTC in seconds, interpolated linearly between the two daily rows.
// A leap second between the rows is taken out of the later row's value before
// interpolating, so UT1 runs smoothly through the day before the step.
// `leaps` is TAI - UTC around the same exact day that placed `where`: inside
// the table that day is the row's own and the day after it the next row's.
// A position is read from the tables that gave it.
inline double ut1_minus_utc_at(const TimeTables& tables, const DailyTablePosition& where,
                               const TaiMinusUtcAround& leaps) {
    const double* const column = tables.ut1_minus_utc;
    // Outside the table both rows are the same end row, with no step between.
    const double leap = where.next == where.row ? 0.0 : leaps.on_next_day - leaps.on_day;
    // UT1 - UTC jumps by +1 s at a leap second while UT1 itself runs on:
    // remove the step from the later row (subtracting 0 changes nothing).
    const double later = column[where.next] - leap;
    return (1.0 - where.fraction) * column[where.row] + where.fraction * later;
}
double ut1_minus_utc_at(const DailyTablePosition& where, const TaiMinusUtcAround& leaps);

// Polar motion x and y in arcseconds, interpolated linearly.
inline double polar_motion_x_at(const TimeTables& tables, const DailyTablePosition& where) {
    return (1.0 - where.fraction) * tables.x[where.row] + where.fraction * tables.x[where.next];
}
inline double polar_motion_y_at(const TimeTables& tables, const DailyTablePosition& where) {
    return (1.0 - where.fraction) * tables.y[where.row] + where.fraction * tables.y[where.next];
}
double polar_motion_x_at(const DailyTablePosition& where);
double polar_motion_y_at(const DailyTablePosition& where);

}  // namespace epochra

#endif  // EPOCHRA_TIME_TIME_SCALES_HPP
