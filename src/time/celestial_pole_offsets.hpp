#ifndef EPOCHRA_TIME_CELESTIAL_POLE_OFFSETS_HPP
#define EPOCHRA_TIME_CELESTIAL_POLE_OFFSETS_HPP

// The celestial pole offsets dX and dY of the IERS: what the observed
// celestial intermediate pole lies from the pole of the IAU 2006/2000A
// precession-nutation model, mostly the free core nutation, which no model
// predicts.  They are added to the model's CIP coordinates X and Y.
//
// The values come from the dX and dY columns of a TimeTables (by default the
// compiled ones, from data/celestial_pole_offsets.csv), whose rows are the
// days of the daily Earth-orientation table, and are read the way polar motion
// is: interpolated linearly between the rows of 00:00 UTC around the instant,
// and outside the table the nearest end row holds.

#include <cstdint>

#include "time/time_scales.hpp"

namespace epochra {

// dX and dY in radians.
struct CelestialPoleOffsets {
    double dx;
    double dy;
};

// At a position found in the daily table (daily_table_position), as polar
// motion is read, in the tables that gave it.
CelestialPoleOffsets celestial_pole_offsets_at(const TimeTables& tables,
                                               const DailyTablePosition& where);
CelestialPoleOffsets celestial_pole_offsets_at(const DailyTablePosition& where);

// At the instant day_fraction (0 <= day_fraction <= 1) into the UTC day with
// Modified Julian Date mjd_day: exact instants give their day and the
// nanosecond of the day over 86400 * 10^9, with no rounding into one MJD.
CelestialPoleOffsets celestial_pole_offsets(const TimeTables& tables, std::int64_t mjd_day,
                                            double day_fraction);
CelestialPoleOffsets celestial_pole_offsets(std::int64_t mjd_day, double day_fraction);

// At the UTC Modified Julian Date mjd_utc; NaN gives NaN.
CelestialPoleOffsets celestial_pole_offsets(double mjd_utc);

}  // namespace epochra

#endif  // EPOCHRA_TIME_CELESTIAL_POLE_OFFSETS_HPP
