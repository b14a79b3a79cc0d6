#include "time/celestial_pole_offsets.hpp"

#include <cmath>
#include <limits>

#include "data/celestial_pole_offsets.hpp"
#include "data/eop_daily.hpp"
#include "util/angles.hpp"

namespace epochra {

// The rows are found in the daily table, so the two must hold the same days;
// tools/generate_tables.py refuses anything else.
static_assert(CELESTIAL_POLE_OFFSET_ROWS == EOP_ROWS,
              "the celestial pole offsets are one row for each row of the daily table");

namespace {

double radians_of_milliarcseconds(double mas) { return arcsec_to_rad(mas / 1000.0); }

double interpolate(const double* column, const DailyTablePosition& where) {
    return (1.0 - where.fraction) * column[where.row] + where.fraction * column[where.next];
}

}  // namespace

CelestialPoleOffsets celestial_pole_offsets_at(const DailyTablePosition& where) {
    return {radians_of_milliarcseconds(interpolate(vCPO_DX, where)),
            radians_of_milliarcseconds(interpolate(vCPO_DY, where))};
}

CelestialPoleOffsets celestial_pole_offsets(std::int64_t mjd_day, double day_fraction) {
    // The rows from the day alone; outside the table both are the end row
    // and the fraction stays 0.
    DailyTablePosition where = daily_table_position(mjd_day, static_cast<double>(mjd_day));
    if (where.next != where.row) where.fraction = day_fraction;
    return celestial_pole_offsets_at(where);
}

CelestialPoleOffsets celestial_pole_offsets(double mjd_utc) {
    if (std::isnan(mjd_utc)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan};
    }
    // Clamped to the table before the day is made an integer, so that no
    // date, however far, overflows it.
    const double first = vEOPMJD[0];
    const double last = vEOPMJD[EOP_ROWS - 1];
    const double inside = std::fmin(std::fmax(mjd_utc, first - 1.0), last + 1.0);
    const double day = std::floor(inside);
    return celestial_pole_offsets(static_cast<std::int64_t>(day), inside - day);
}

}  // namespace epochra
