// The classical equinox-based reduction between the celestial and terrestrial
// frames, one matrix per step:
//
//   r_ITRF = W . G . E . N . P . r_J2000
//
// J2000  mean equator and equinox of J2000.0
// MOD    mean equator and equinox of date       (P, IAU 1976 precession)
// TOD    true equator and equinox of date       (N, IAU 1980 nutation)
// TEME   true equator, mean equinox             (E, equation of the equinoxes)
// GTOD   Earth-fixed, true pole                 (G, Greenwich mean sidereal time)
// ITRF   terrestrial reference frame            (W, polar motion)
//
// TEME has no official definition; it is the frame of SGP4 element sets.  Its
// equation of the equinoxes here is cos(mean obliquity) * delta psi alone,
// without the two Moon-node terms that gast carries (the form recommended for
// SGP4 by Vallado et al. 2006, AIAA 2006-6753), so TEME -> GTOD is not r3(gast).
//
// Each method reads the record's fields as they stand at the call, so values
// written from Python (gmst, px, py) feed the next call.  Nothing is cached.

#include "frames/angles.hpp"
#include "frames/rotations.hpp"
#include "time/date_time.hpp"

#include <cmath>

namespace epochra {

// Precession from J2000 to the mean equator and equinox of date (IAU 1976;
// Lieske et al. 1977, A&A 58, 1, eq. 6 with the epoch J2000.0).  t is TT in
// Julian centuries since J2000.0; zeta, theta, z are in arcseconds.
Eigen::Matrix3d DateTime::j2000_to_mod() const {
    const double t = centuries_tt;
    const double t2 = t * t;
    const double t3 = std::pow(t, 3);
    const double zeta = arcsec_to_rad_via_degrees(2306.2181 * t + 0.30188 * t2 + 0.017998 * t3);
    const double theta = arcsec_to_rad_via_degrees(2004.3109 * t - 0.42665 * t2 - 0.041833 * t3);
    const double z = arcsec_to_rad_via_degrees(2306.2181 * t + 1.09468 * t2 + 0.018203 * t3);
    return (r3(-z) * r2(theta)) * r3(-zeta);
}

// Nutation from mean to true equator and equinox of date (IAU 1980): rotate
// to the ecliptic by the mean obliquity, by -delta psi along it, and back by
// the true obliquity (mean obliquity + delta epsilon).
Eigen::Matrix3d DateTime::mod_to_tod() const {
    return (r1(-mean_obliquity - delta_epsilon) * r3(-delta_psi)) * r1(mean_obliquity);
}

// From the true equinox to the mean equinox along the true equator, by the
// equation of the equinoxes without its Moon-node terms.
Eigen::Matrix3d DateTime::tod_to_teme() const {
    return r3(std::cos(mean_obliquity) * delta_psi);
}

// Earth rotation by the Greenwich hour angle of the mean equinox (radians).
Eigen::Matrix3d DateTime::teme_to_gtod() const {
    return r3(gmst);
}

// Polar motion (IERS Conventions 2010, eq. 5.3, without s'): W = R1(-y) R2(-x)
// with the pole coordinates x = px and y = py converted from arcseconds.
Eigen::Matrix3d DateTime::gtod_to_itrf() const {
    const double x = arcsec_to_rad_via_degrees(px);
    const double y = arcsec_to_rad_via_degrees(py);
    return r1(-y) * r2(-x);
}

// The whole way back: the transpose (inverse) of W . G . E . N . P.
Eigen::Matrix3d DateTime::itrf_to_j2000() const {
    const Eigen::Matrix3d celestial_to_terrestrial =
        (((gtod_to_itrf() * teme_to_gtod()) * tod_to_teme()) * mod_to_tod()) * j2000_to_mod();
    return celestial_to_terrestrial.transpose();
}

}  // namespace epochra
