#ifndef EPOCHRA_UTIL_ANGLE_CONVERSIONS_HPP
#define EPOCHRA_UTIL_ANGLE_CONVERSIONS_HPP

// Degrees to radians and back, by the same rule the frame models use: the
// product with pi (3.141592653589793) is formed first, then the division.
// No angle is reduced to a principal range.

#include <Eigen/Core>

namespace epochra {

// Degrees, arcminutes and arcseconds to radians:
// ((min / 60 + deg) + sec / 3600) * pi / 180.  The three parts are simply
// added, so a negative angle needs every non-zero part negative:
// dms_to_rad(-10, 30, 0) is -9.5 degrees.
double dms_to_rad(double deg, double min, double sec);

// x * pi / 180.
double deg_to_rad(double x);

// x * 180 / pi.
double rad_to_deg(double x);

// The scalar rules applied to every entry; a new vector of the same length.
Eigen::VectorXd deg_to_rad(const Eigen::VectorXd& v);
Eigen::VectorXd rad_to_deg(const Eigen::VectorXd& v);

}  // namespace epochra

#endif  // EPOCHRA_UTIL_ANGLE_CONVERSIONS_HPP
