#ifndef EPOCHRA_FRAMES_IAU2006_SERIES_SUPPORT_HPP
#define EPOCHRA_FRAMES_IAU2006_SERIES_SUPPORT_HPP

// What the IAU 2006/2000A models share: the time argument from a two-part
// Julian Date, the polynomials of the tables, the arcsecond.

namespace epochra {
namespace iau2006 {

// One arcsecond in radians, to double precision (pi / 648000).
inline constexpr double ARCSECOND = 4.848136811095359935899141e-6;
// Arcseconds in a full turn: the polynomial arguments are reduced in
// arcseconds, where a turn is exact.
inline constexpr double TURN_ARCSECONDS = 1296000.0;
inline constexpr double TWO_PI = 6.283185307179586476925287;
inline constexpr double J2000_JD = 2451545.0;
inline constexpr double DAYS_PER_JULIAN_CENTURY = 36525.0;

// Julian centuries since J2000.0 from a two-part Julian Date (any split:
// jd1 + jd2).  The larger part is differenced with J2000.0 first, so a split
// such as (2451545.0, days) or (whole day, fraction) keeps every digit.
inline double centuries_since_j2000(double jd1, double jd2) {
    return ((jd1 - J2000_JD) + jd2) / DAYS_PER_JULIAN_CENTURY;
}

// c0 + c1 t + ... + c5 t^5, by Horner's rule.
inline double polynomial(const double (&c)[6], double t) {
    return c[0] + (c[1] + (c[2] + (c[3] + (c[4] + c[5] * t) * t) * t) * t) * t;
}

}  // namespace iau2006
}  // namespace epochra

#endif  // EPOCHRA_FRAMES_IAU2006_SERIES_SUPPORT_HPP
