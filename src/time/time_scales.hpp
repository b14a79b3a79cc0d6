#ifndef EPOCHRA_TIME_TIME_SCALES_HPP
#define EPOCHRA_TIME_TIME_SCALES_HPP

// UTC to TAI, TT and UT1, and polar motion, from the built-in leap-second
// table and the daily Earth-orientation table.
//
// Outside the tables the nearest row holds: before 1972-01-01 TAI - UTC is
// the first row's 10 s; before 1992-05-01 and after 2023-11-30 the first or
// last daily row gives UT1 - UTC, x and y.  No lookup reads outside a table.

namespace epochra {

// TT - TAI, seconds.
inline constexpr double TT_MINUS_TAI = 32.184;

// TAI - UTC in seconds at a UTC Julian Date: each table value applies from
// 00:00 UTC of its own date, that instant included.
double tai_minus_utc_at(double jd_utc);

// Where an instant falls in the daily table: the values are
// (1 - fraction) * column[row] + fraction * column[next].  Inside the table
// next = row + 1; outside it row = next = the nearest end row and fraction = 0.
struct DailyTablePosition {
    int row;
    int next;
    double fraction;
};

DailyTablePosition daily_table_position(double mjd_utc);

// UT1 - UTC in seconds, interpolated linearly between the two daily rows.
// A leap second between the rows is taken out of the later row's value before
// interpolating, so UT1 runs smoothly through the day before the step.
double ut1_minus_utc_at(const DailyTablePosition& where);

// Polar motion x and y in arcseconds, interpolated linearly.
double polar_motion_x_at(const DailyTablePosition& where);
double polar_motion_y_at(const DailyTablePosition& where);

}  // namespace epochra

#endif  // EPOCHRA_TIME_TIME_SCALES_HPP
