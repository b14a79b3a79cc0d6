#ifndef EPOCHRA_FRAMES_ROTATIONS_HPP
#define EPOCHRA_FRAMES_ROTATIONS_HPP

#include <Eigen/Core>

namespace epochra {

// Elementary frame rotations.  rk(angle) times a column of coordinates gives
// the same vector's coordinates in axes turned by +angle (radians) about axis
// k, counter-clockwise seen from the positive end of that axis.  The entries 0
// and 1 are exact; cosine and sine come from one combined evaluation.
Eigen::Matrix3d r1(double angle);
Eigen::Matrix3d r2(double angle);
Eigen::Matrix3d r3(double angle);

}  // namespace epochra

#endif  // EPOCHRA_FRAMES_ROTATIONS_HPP
