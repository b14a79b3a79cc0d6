#ifndef EPOCHRA_FRAMES_IAU2006_CIP_COORDINATES_HPP
#define EPOCHRA_FRAMES_IAU2006_CIP_COORDINATES_HPP

// The Celestial Intermediate Pole in the GCRS and the CIO locator, by the
// IAU 2006 precession and IAU 2000A nutation (IERS Conventions 2010,
// sections 5.5.4 to 5.6.4): X and Y are the GCRS components of the CIP unit
// vector, taken from the bias-precession-nutation matrix; s positions the
// Celestial Intermediate Origin on the CIP equator.

#include <Eigen/Core>

namespace epochra {
namespace iau2006 {

// Radians.
struct CipCoordinates {
    double x;
    double y;
    double s;
};

// The bias-precession-nutation matrix, GCRS to the true equator and equinox
// of date, at the TT two-part Julian Date tt1 + tt2.
Eigen::Matrix3d bias_precession_nutation_2006a(double tt1, double tt2);

// X and Y of the CIP and the CIO locator s, at TT tt1 + tt2 (no celestial
// pole offsets).
CipCoordinates cip_xys_06a(double tt1, double tt2);

// The CIO locator s (radians) from the series for s + XY/2 (table 5.2d of the
// Conventions, equation 5.32), given the CIP's X and Y at TT tt1 + tt2.
double cio_locator(double tt1, double tt2, double x, double y);

}  // namespace iau2006
}  // namespace epochra

#endif  // EPOCHRA_FRAMES_IAU2006_CIP_COORDINATES_HPP
