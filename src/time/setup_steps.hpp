#ifndef EPOCHRA_TIME_SETUP_STEPS_HPP
#define EPOCHRA_TIME_SETUP_STEPS_HPP

// The arithmetic steps of DateTime::setup() that carry an instant from the
// UTC Julian Date to the other time scales, one function per quantity, so
// that setup() and the column loops of array/instant_columns.hpp run the same
// operations in the same order and give the same bits.  Each takes exactly
// the quantities its value is formed from.

#include "time/calendar.hpp"
#include "time/time_scales.hpp"

namespace epochra {

inline double mjd_of_jd(double jd) { return jd - MJD_OFFSET; }

// UT1: UT1 - UTC (seconds) added to the UTC date as a day fraction.
inline double jd_ut1_of(double jd_utc, double ut1_minus_utc) {
    return ut1_minus_utc / 86400.0 + jd_utc;
}
inline double mjd_ut1_of(double mjd_utc, double ut1_minus_utc) {
    return ut1_minus_utc / 86400.0 + mjd_utc;
}

// TAI: TAI - UTC (seconds) added to the UTC date.
inline double jd_tai_of(double jd_utc, double tai_minus_utc) {
    return jd_utc + tai_minus_utc / 86400.0;
}
inline double mjd_tai_of(double mjd_utc, double tai_minus_utc) {
    return tai_minus_utc / 86400.0 + mjd_utc;
}

// TT from TAI, Julian or Modified Julian Date alike.
inline double tt_of_tai(double tai) { return tai + TT_MINUS_TAI / 86400.0; }

// Julian centuries of TT since J2000.0.
inline double centuries_tt_of(double jd_tt) { return (jd_tt - 2451545.0) / 36525.0; }

}  // namespace epochra

#endif  // EPOCHRA_TIME_SETUP_STEPS_HPP
