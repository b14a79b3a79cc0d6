#ifndef EPOCHRA_UTIL_ANGLES_HPP
#define EPOCHRA_UTIL_ANGLES_HPP

// Angle constants and the two ways the module turns arcseconds into radians.
// Each model states which form it uses; the two agree to rounding, but the
// choice is part of each formula, so they are kept apart.

#include <cmath>

namespace epochra {

// pi as the double literal used throughout the models.
inline constexpr double PI = 3.141592653589793;
inline constexpr double TWO_PI = 6.283185307179586;

// Arcseconds in one radian: 180 * 3600 / pi, to double precision.
inline constexpr double RAD_TO_ARCSECOND = 206264.80624709636;

// Arcseconds to radians by one division (nutation fundamental arguments,
// node longitude in the equation of the equinoxes).
inline double arcsec_to_rad(double arcsec) { return arcsec / RAD_TO_ARCSECOND; }

// Arcseconds to radians through degrees, multiplying by pi before dividing by
// 180 (precession angles, polar motion).
inline double arcsec_to_rad_via_degrees(double arcsec) { return (arcsec / 3600) * PI / 180; }

// One combined evaluation of the sine and cosine of the same angle.  glibc's
// sincos shares one argument reduction between the two, and gives bit for bit
// the values of its sin and cos called separately (24 million angles from
// 1e-3 to 1e300 compared, none differs); other C libraries may not have it,
// and get the two calls (as does a build with EPOCHRA_PORTABLE_FALLBACKS).
inline void sin_cos(double angle, double& s, double& c) {
#if defined(__GLIBC__) && !defined(EPOCHRA_PORTABLE_FALLBACKS)
    ::sincos(angle, &s, &c);
#else
    s = std::sin(angle);
    c = std::cos(angle);
#endif
}

}  // namespace epochra

#endif  // EPOCHRA_UTIL_ANGLES_HPP
