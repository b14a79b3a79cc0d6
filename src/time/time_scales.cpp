#include "time/time_scales.hpp"

#include <cstddef>
#include <cstdint>

#include "time/calendar.hpp"

namespace epochra {

namespace {

// How many rows of the leap-second table have begun by the UTC Julian Date
// jd, and by jd + 1 day: the table is in date order, so these are the
// numbers of dates <= jd and <= jd + 1.  The first is counted over the whole
// table, one comparison per row added rather than branched on: a few dozen
// comparisons that do not wait on one another, where halving the range makes
// each load wait for the comparison before it.  The rows begun during the
// next day follow on from there: none, or one, as leap seconds come.
struct RowsBegun {
    std::size_t by_day;
    std::size_t by_next_day;
};

RowsBegun leap_rows_begun_by(const TimeTables& tables, double jd, double next_jd) {
    const double* const dates = tables.leap_jds;
    const std::size_t size = static_cast<std::size_t>(tables.leap_rows);
    std::size_t by_day = 0;
    for (std::size_t k = 0; k < size; ++k) by_day += static_cast<std::size_t>(dates[k] <= jd);
    std::size_t by_next_day = by_day;
    while (by_next_day < size && dates[by_next_day] <= next_jd) ++by_next_day;
    return {by_day, by_next_day};
}

}  // namespace

TaiMinusUtcAround tai_minus_utc_around(const TimeTables& tables, std::int64_t mjd_day) {
    // The last row begun by 00:00 UTC of the day (and of the next day)
    // applies; before the table the first.  The midnights are exact in double
    // precision: whole numbers plus one half.
    const RowsBegun rows = leap_rows_begun_by(tables, static_cast<double>(mjd_day) + MJD_OFFSET,
                                              static_cast<double>(mjd_day + 1) + MJD_OFFSET);
    const std::size_t begun = rows.by_day;
    const std::size_t begun_next = rows.by_next_day;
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
