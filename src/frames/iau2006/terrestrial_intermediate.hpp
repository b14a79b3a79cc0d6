#ifndef EPOCHRA_FRAMES_IAU2006_TERRESTRIAL_INTERMEDIATE_HPP
#define EPOCHRA_FRAMES_IAU2006_TERRESTRIAL_INTERMEDIATE_HPP

// From the terrestrial intermediate system (CIP, TIO) to the ITRS: the TIO
// locator s' and the polar motion.  IERS Conventions (2010), section 5.4.1,
// equations 5.3 and 5.13.

#include <Eigen/Core>

namespace epochra {
namespace iau2006 {

// The TIO locator s' (radians) at TT tt1 + tt2: -47 microarcseconds per
// Julian century, the secular part of the Chandler and annual wobbles.
double tio_locator(double tt1, double tt2);

// W = R3(-s') R2(xp) R1(yp), ITRS to TIRS; this returns its transpose
// R1(-yp) R2(-xp) R3(s'), TIRS to ITRS.  xp, yp: the pole coordinates, s':
// the TIO locator, all radians.
Eigen::Matrix3d polar_motion_matrix(double xp, double yp, double sp);

}  // namespace iau2006
}  // namespace epochra

#endif  // EPOCHRA_FRAMES_IAU2006_TERRESTRIAL_INTERMEDIATE_HPP
