#include "time/date_time.hpp"

#include <cmath>

#include "data/nutation_iau1980_series.hpp"
#include "frames/fundamental_arguments.hpp"
#include "time/calendar.hpp"
#include "time/earth_rotation.hpp"
#include "time/setup_phases.hpp"
#include "time/setup_steps.hpp"
#include "time/time_scales.hpp"

namespace epochra {

DateTime::DateTime(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour,
                   std::int32_t minute, std::int32_t second, std::int32_t nanosecond)
    : DateTime(FieldsOnly{}, year, month, day, hour, minute, second, nanosecond) {
    setup();
}

DateTime::DateTime(FieldsOnly, std::int32_t year, std::int32_t month, std::int32_t day,
                   std::int32_t hour, std::int32_t minute, std::int32_t second,
                   std::int32_t nanosecond)
    : year(year),
      month(month),
      day(day),
      hour(hour),
      minute(minute),
      second(second),
      nanosecond(nanosecond) {}

void DateTime::setup() {
    const SetupBetweenHalves between = setup_before_series(*this);
    setup_after_series(*this, between,
                       nutation_iau1980_series<double>(centuries_tt, between.phases));
}

SetupBetweenHalves setup_before_series(DateTime& instant) {
    // 1-2. Calendar fields to the UTC Julian Date.
    normalise_carries(instant);
    instant.jd_utc = julian_date_utc(instant);
    instant.mjd_utc = mjd_of_jd(instant.jd_utc);

    // 3-6. Time scales.  The Modified Julian Dates are formed from mjd_utc,
    // not from their Julian Dates, to keep the finer resolution of the MJD.
    // Both tables are entered at the exact UTC day of the fields, so that an
    // instant just before midnight never takes the next day's leap second or
    // daily row, however close to midnight its rounded Julian Date lies.
    const UtcDay utc_day = exact_utc_day(instant);
    const TaiMinusUtcAround leaps = tai_minus_utc_around(utc_day.mjd);
    instant.tai_minus_utc = leaps.on_day;
    const DailyTablePosition daily = daily_table_position(utc_day.mjd, instant.mjd_utc);
    instant.ut1_minus_utc = ut1_minus_utc_at(daily, leaps);
    instant.jd_ut1 = jd_ut1_of(instant.jd_utc, instant.ut1_minus_utc);
    instant.mjd_ut1 = mjd_ut1_of(instant.mjd_utc, instant.ut1_minus_utc);
    instant.jd_tai = jd_tai_of(instant.jd_utc, instant.tai_minus_utc);
    instant.mjd_tai = mjd_tai_of(instant.mjd_utc, instant.tai_minus_utc);
    instant.jd_tt = tt_of_tai(instant.jd_tai);
    instant.mjd_tt = tt_of_tai(instant.mjd_tai);
    instant.centuries_tt = centuries_tt_of(instant.jd_tt);

    // 7-9. Earth orientation angles up to the nutation series.
    const SeriesInputs series = series_inputs(instant.centuries_tt);
    instant.mean_obliquity = series.mean_obliquity;
    instant.gmst = gmst_iau1982(instant.jd_ut1);
    return {series.arguments, series.phases, daily};
}

void setup_after_series(DateTime& instant, const SetupBetweenHalves& between,
                        const std::array<double, 2>& nutation) {
    // 9-10. The nutation feeds gast.
    instant.delta_psi = nutation[0];
    instant.delta_epsilon = nutation[1];
    instant.gast = gast_iau1994(instant.gmst, instant.mean_obliquity, instant.delta_psi,
                                between.arguments.omega, between.phases.sin_om);

    // 11. Polar motion.
    instant.px = polar_motion_x_at(between.daily);
    instant.py = polar_motion_y_at(between.daily);
}

}  // namespace epochra
