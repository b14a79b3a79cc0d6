#include "frames/iau2006/precession_2006.hpp"

#include "data/polynomial_iau2006.hpp"
#include "frames/fixed_order_product.hpp"
#include "frames/iau2006/series_support.hpp"
#include "frames/rotations.hpp"

namespace epochra {
namespace iau2006 {

FukushimaWilliamsAngles fukushima_williams_angles(double t) {
    return {polynomial(POLY_GAMMA_BAR, t) * ARCSECOND, polynomial(POLY_PHI_BAR, t) * ARCSECOND,
            polynomial(POLY_PSI_BAR, t) * ARCSECOND,
            polynomial(POLY_MEAN_OBLIQUITY, t) * ARCSECOND};
}

Eigen::Matrix3d fukushima_williams_matrix(double gamma_bar, double phi_bar, double psi,
                                          double eps) {
    // Products in one written order: the same bits with or without FMA units.
    const Eigen::Matrix3d m =
        fixed_order_product(r3(-psi), fixed_order_product(r1(phi_bar), r3(gamma_bar)));
    return fixed_order_product(r1(-eps), m);
}

}  // namespace iau2006
}  // namespace epochra
