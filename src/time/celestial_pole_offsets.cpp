#include "time/celestial_pole_offsets.hpp"

#include <cmath>
#include <limits>

#include "util/angles.hpp"

namespace epochra {

namespace {

double radians_of_milliarcseconds(double mas) { return arcsec_to_rad(mas / 1000.0); }

double interpolate(const double* column, const DailyTablePosition& where) {
    return (1.0 - where.fraction) * column[where.row] + where.fraction * column[where.next];
}

}  // namespace

CelestialPoleOffsets celestial_pole_offsets_at(const TimeTables& tables,
                                               const DailyTablePosition& where) {
    return {radians_of_milliarcseconds(interpolate(tables.dx, where)),
            radians_of_milliarcseconds(interpolate(tables.dy, where))};
}

CelestialPoleOffsets celestial_pole_offsets_at(const DailyTablePosition& where) {
    return celestial_pole_offsets_at(compiled_time_tables(), where);
}

CelestialPoleOffsets celestial_pole_offsets(const TimeTables& tables, std::int64_t mjd_day,
                                            double day_fraction) {
    // The rows from the day alone; outside the table both are the end row
    // and the fraction stays 0.
    DailyTablePosition where =
        daily_table_position(tables, mjd_day, static_cast<double>(mjd_day));
    if (where.next != where.row) where.fraction = day_fraction;
    return celestial_pole_offsets_at(tables, where);
}

CelestialPoleOffsets celestial_pole_offsets(std::int64_t mjd_day, double day_fraction) {
    return celestial_pole_offsets(compiled_time_tables(), mjd_day, day_fraction);
}

CelestialPoleOffsets celestial_pole_offsets(double mjd_utc) {
    if (std::isnan(mjd_utc)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan};
    }
    // Clamped to the table before the day is made an integer, so that no
    // date, however far, overflows it.
    const TimeTables& tables = compiled_time_tables();
    const double first = tables.eop_mjd[0];
    const double last = tables.eop_mjd[tables.eop_rows - 1];
    const double inside = std::fmin(std::fmax(mjd_utc, first - 1.0), last + 1.0);
    const double day = std::floor(inside);
    return celestial_pole_offsets(static_cast<std::int64_t>(day), inside - day);
}

}  // namespace epochra
