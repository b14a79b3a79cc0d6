#include "frames/iau2006/celestial_intermediate.hpp"

#include <cmath>

#include "frames/iau2006/small_angle.hpp"

namespace epochra {
namespace iau2006 {

Eigen::Matrix3d celestial_to_intermediate(double x, double y, double s) {
    // R3(-E) R2(d) R3(E) in X and Y alone (IERS Conventions 2010, equation
    // 5.10): with Z = cos d = sqrt(1 - X^2 - Y^2) and a = 1 / (1 + Z),
    //   [1 - a X^2    -a X Y     -X]
    //   [ -a X Y     1 - a Y^2   -Y]
    //   [    X           Y        Z]
    // (1 - a (X^2 + Y^2) is Z itself).  No angle E or d is formed: one square
    // root and one division instead of two arctangents and three rotations,
    // and no special case at the pole.
    const double z = std::sqrt(1.0 - (x * x + y * y));
    const double a = 1.0 / (1.0 + z);
    const double axy = a * x * y;
    const double m00 = 1.0 - a * x * x, m01 = -axy, m02 = -x;
    const double m10 = -axy, m11 = 1.0 - a * y * y, m12 = -y;
    // Then R3(-s), which sets the CIO on the CIP equator; s is small.
    const SineCosine turn = small_angle_sin_cos(s);
    const double sin_s = turn.sin;
    const double cos_s = turn.cos;
    Eigen::Matrix3d m;
    // clang-format off
    m << cos_s * m00 - sin_s * m10, cos_s * m01 - sin_s * m11, cos_s * m02 - sin_s * m12,
         sin_s * m00 + cos_s * m10, sin_s * m01 + cos_s * m11, sin_s * m02 + cos_s * m12,
         x,                         y,                         z;
    // clang-format on
    return m;
}

}  // namespace iau2006
}  // namespace epochra
