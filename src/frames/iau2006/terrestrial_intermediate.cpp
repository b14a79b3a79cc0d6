#include "frames/iau2006/terrestrial_intermediate.hpp"

#include "frames/fixed_order_product.hpp"
#include "frames/iau2006/series_support.hpp"
#include "frames/rotations.hpp"

namespace epochra {
namespace iau2006 {

double tio_locator(double tt1, double tt2) {
    return -47e-6 * centuries_since_j2000(tt1, tt2) * ARCSECOND;
}

Eigen::Matrix3d polar_motion_matrix(double xp, double yp, double sp) {
    const Eigen::Matrix3d m = fixed_order_product(r2(-xp), r3(sp));
    return fixed_order_product(r1(-yp), m);
}

}  // namespace iau2006
}  // namespace epochra
