#ifndef EPOCHRA_FRAMES_IAU2006_CELESTIAL_INTERMEDIATE_HPP
#define EPOCHRA_FRAMES_IAU2006_CELESTIAL_INTERMEDIATE_HPP

// From the GCRS to the celestial intermediate system (CIP, CIO): IERS
// Conventions (2010), equation 5.10,
//   Q^T = R3(-(E + s)) R2(d) R3(E),
// with X = sin d cos E, Y = sin d sin E, formed from X and Y directly (the
// closed form of the same equation).

#include <Eigen/Core>

namespace epochra {
namespace iau2006 {

// GCRS to CIRS, from the CIP's X and Y (celestial pole offsets included when
// they are to be) and the CIO locator s, all radians.
Eigen::Matrix3d celestial_to_intermediate(double x, double y, double s);

}  // namespace iau2006
}  // namespace epochra

#endif  // EPOCHRA_FRAMES_IAU2006_CELESTIAL_INTERMEDIATE_HPP
