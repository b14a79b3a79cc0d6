#include "frames/iau2006/terrestrial_intermediate.hpp"

#include "frames/iau2006/series_support.hpp"
#include "frames/iau2006/small_angle.hpp"

namespace epochra {
namespace iau2006 {

double tio_locator(double tt1, double tt2) {
    return -47e-6 * centuries_since_j2000(tt1, tt2) * ARCSECOND;
}

Eigen::Matrix3d polar_motion_matrix(double xp, double yp, double sp) {
    // R1(-yp) R2(-xp) R3(s') entry by entry: the three angles are small
    // (small_angle.hpp), and of the 27 products of each 3 x 3 product only
    // those without an exact 0 factor are formed; each entry is a sum of at
    // most two terms, so it rounds as the full product does.
    const SineCosine a1 = small_angle_sin_cos(-yp);
    const SineCosine a2 = small_angle_sin_cos(-xp);
    const SineCosine a3 = small_angle_sin_cos(sp);
    // R2(-xp) R3(s').
    const double m00 = a2.cos * a3.cos, m01 = a2.cos * a3.sin, m02 = -a2.sin;
    const double m10 = -a3.sin, m11 = a3.cos;
    const double m20 = a2.sin * a3.cos, m21 = a2.sin * a3.sin, m22 = a2.cos;
    Eigen::Matrix3d w;
    // clang-format off
    w << m00, m01, m02,
         a1.cos * m10 + a1.sin * m20, a1.cos * m11 + a1.sin * m21, a1.sin * m22,
         -a1.sin * m10 + a1.cos * m20, -a1.sin * m11 + a1.cos * m21, a1.cos * m22;
    // clang-format on
    return w;
}

}  // namespace iau2006
}  // namespace epochra
