#include "time/time_scales.hpp"

#include <cstddef>
#include <cstdint>

#include "time/calendar.hpp"

namespace epochra {

namespace {

// How many rows of the leap-second table have begun by the UTC Julian Date
// jd: the table is in date order, so this is the number of dates <= jd.
// Found by halving the range a fixed number of times, with the comparison
// added rather than branched on, so that no branch depends on the date.
std::size_t leap_rows_begun_by(const TimeTables& tables, double jd) {
    const double* const dates = tables.leap_jds;
    std::size_t size = static_cast<std::size_t>(tables.leap_rows);
    if (size == 0) return 0;
    std::size_t first = 0;
    while (size > 1) {
        const std::size_t half = size / 2;
        first += half * static_cast<std::size_t>(dates[first + half - 1] <= jd);
        size -= half;
    }
    return first + static_cast<std::size_t>(dates[first] <= jd);
}

}  // namespace

TaiMinusUtcAround tai_minus_utc_around(const TimeTables& tables, std::int64_t mjd_day) {
    // The last row begun by 00:00 UTC of the day (and of the next day)
    // applies; before the table the first.  The midnights are exact in double
    // precision: whole numbers plus one half.
    const std::size_t begun = leap_rows_begun_by(tables, static_cast<double>(mjd_day) + MJD_OFFSET);
    const std::size_t begun_next =
        leap_rows_begun_by(tables, static_cast<double>(mjd_day + 1) + MJD_OFFSET);
    return {tables.tai_minus_utc[begun == 0 ? 0 : begun - 1],
            tables.tai_minus_utc[begun_next == 0 ? 0 : begun_next - 1]};
}

TaiMinusUtcAround tai_minus_utc_around(std::int64_t mjd_day) {
    return tai_minus_utc_around(compiled_time_tables(), mjd_day);
}

DailyTablePosition daily_table_position(std::int64_t mjd_day, double mjd_utc) {
    return daily_table_position(compiled_time_tables(), mjd_day, mjd_utc);
}

double ut1_minus_utc_at(const DailyTablePosition& where, const TaiMinusUtcAround& leaps) {
    return ut1_minus_utc_at(compiled_time_tables(), where, leaps);
}

double polar_motion_x_at(const DailyTablePosition& where) {
    return polar_motion_x_at(compiled_time_tables(), where);
}

double polar_motion_y_at(const DailyTablePosition& where) {
    return polar_motion_y_at(compiled_time_tables(), where);
}

}  // namespace epochra
