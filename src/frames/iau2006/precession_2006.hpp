#ifndef EPOCHRA_FRAMES_IAU2006_PRECESSION_2006_HPP
#define EPOCHRA_FRAMES_IAU2006_PRECESSION_2006_HPP

// The IAU 2006 precession (P03, Capitaine, Wallace & Chapront 2003) in the
// four Fukushima-Williams angles, which carry the frame bias too: IERS
// Conventions (2010), section 5.6.4, equations 5.39 and 5.40.

#include <Eigen/Core>

namespace epochra {
namespace iau2006 {

// Radians, at a date (t Julian centuries of TT since J2000.0).
struct FukushimaWilliamsAngles {
    double gamma_bar;  // from the GCRS origin along its equator to the ecliptic of date
    double phi_bar;    // obliquity of the ecliptic of date on the GCRS equator
    double psi_bar;    // precession in longitude, from the GCRS pole's ecliptic node
    double eps_a;      // mean obliquity of date
};

FukushimaWilliamsAngles fukushima_williams_angles(double t);

// The matrix R1(-eps) R3(-psi) R1(phi) R3(gamma): GCRS to the equator and
// equinox that the angles define.  With the mean angles it is the bias and
// precession; with psi + dpsi and eps + deps, bias, precession and nutation
// (GCRS to the true equator and equinox of date).
Eigen::Matrix3d fukushima_williams_matrix(double gamma_bar, double phi_bar, double psi,
                                          double eps);

}  // namespace iau2006
}  // namespace epochra

#endif  // EPOCHRA_FRAMES_IAU2006_PRECESSION_2006_HPP
