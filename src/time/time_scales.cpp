#include "time/time_scales.hpp"

#include <algorithm>
#include <cmath>

#include "data/eop_daily.hpp"
#include "data/load_time_tables.hpp"
#include "time/calendar.hpp"

namespace epochra {

namespace {

double interpolate(const double* column, const DailyTablePosition& where) {
    return (1.0 - where.fraction) * column[where.row] + where.fraction * column[where.next];
}

// UTC Julian Date of 00:00 UTC on the day of a daily row.  The rows run one
// per day from the first row's MJD, which is the only MJD read.
double row_jd_utc(int row) { return (vEOPMJD[0] + row) + MJD_OFFSET; }

}  // namespace

double tai_minus_utc_at(double jd_utc) {
    // First row whose date lies after the instant; the row before it applies.
    const auto after = std::upper_bound(LEAP_JDS.begin(), LEAP_JDS.end(), jd_utc);
    const auto row = after == LEAP_JDS.begin() ? 0 : (after - LEAP_JDS.begin()) - 1;
    return TAI_MINUS_UTC[row];
}

DailyTablePosition daily_table_position(double mjd_utc) {
    const double day = std::floor(mjd_utc);
    const double first = vEOPMJD[0];
    const int last = EOP_ROWS - 1;
    if (!(day >= first)) return {0, 0, 0.0};
    if (day >= first + last) return {last, last, 0.0};
    const int row = static_cast<int>(day - first);
    return {row, row + 1, mjd_utc - day};
}

double ut1_minus_utc_at(const DailyTablePosition& where) {
    const double leap = tai_minus_utc_at(row_jd_utc(where.next)) -
                        tai_minus_utc_at(row_jd_utc(where.row));
    // UT1 - UTC jumps by +1 s at a leap second while UT1 itself runs on:
    // remove the step from the later row (subtracting 0 changes nothing).
    const double later = vUTC_MINUS_UT1[where.next] - leap;
    return (1.0 - where.fraction) * vUTC_MINUS_UT1[where.row] + where.fraction * later;
}

double polar_motion_x_at(const DailyTablePosition& where) { return interpolate(vEOPx, where); }

double polar_motion_y_at(const DailyTablePosition& where) { return interpolate(vEOPy, where); }

}  // namespace epochra
