#include "time/date_time.hpp"

#include <cmath>

#include "frames/nutation.hpp"
#include "time/calendar.hpp"
#include "time/earth_rotation.hpp"
#include "time/time_scales.hpp"

namespace epochra {

DateTime::DateTime(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour,
                   std::int32_t minute, std::int32_t second, std::int32_t nanosecond)
    : year(year),
      month(month),
      day(day),
      hour(hour),
      minute(minute),
      second(second),
      nanosecond(nanosecond) {
    setup();
}

void DateTime::setup() {
    // 1-2. Calendar fields to the UTC Julian Date.
    normalise_carries(*this);
    jd_utc = julian_date_utc(*this);
    mjd_utc = jd_utc - MJD_OFFSET;

    // 3-6. Time scales.  The Modified Julian Dates are formed from mjd_utc,
    // not from their Julian Dates, to keep the finer resolution of the MJD.
    // Both tables are entered at the exact UTC day of the fields, so that an
    // instant just before midnight never takes the next day's leap second or
    // daily row, however close to midnight its rounded Julian Date lies.
    const UtcDay utc_day = exact_utc_day(*this);
    tai_minus_utc = tai_minus_utc_on(utc_day.mjd);
    const DailyTablePosition daily = daily_table_position(utc_day.mjd, mjd_utc);
    ut1_minus_utc = ut1_minus_utc_at(daily);
    const double ut1_days = ut1_minus_utc / 86400.0;
    jd_ut1 = ut1_days + jd_utc;
    mjd_ut1 = ut1_days + mjd_utc;
    const double tai_days = tai_minus_utc / 86400.0;
    jd_tai = jd_utc + tai_days;
    mjd_tai = tai_days + mjd_utc;
    const double tt_days = TT_MINUS_TAI / 86400.0;
    jd_tt = jd_tai + tt_days;
    mjd_tt = mjd_tai + tt_days;
    centuries_tt = (jd_tt - 2451545.0) / 36525.0;

    // 7-10. Earth orientation angles; the nutation feeds gast.  T^3 is
    // raised once for the obliquity, the nutation arguments and the node.
    const double centuries_tt_cubed = std::pow(centuries_tt, 3);
    mean_obliquity = mean_obliquity_iau1976(centuries_tt, centuries_tt_cubed);
    gmst = gmst_iau1982(jd_ut1);
    const std::array<double, 2> nutation = nutation_iau1980(centuries_tt, centuries_tt_cubed);
    delta_psi = nutation[0];
    delta_epsilon = nutation[1];
    gast = gast_iau1994(gmst, mean_obliquity, delta_psi, centuries_tt, centuries_tt_cubed);

    // 11. Polar motion.
    px = polar_motion_x_at(daily);
    py = polar_motion_y_at(daily);
}

}  // namespace epochra
