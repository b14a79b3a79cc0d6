#include "frames/iau2006/precession_2006.hpp"

#include "data/polynomial_iau2006.hpp"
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
    const Eigen::Matrix3d m = r3(-psi) * (r1(phi_bar) * r3(gamma_bar));
    return r1(-eps) * m;
}

}  // namespace iau2006
}  // namespace epochra
