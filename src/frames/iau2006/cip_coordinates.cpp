#include "frames/iau2006/cip_coordinates.hpp"

#include "frames/iau2006/nutation_2006a.hpp"
#include "frames/iau2006/precession_2006.hpp"
#include "frames/iau2006/series_support.hpp"

namespace epochra {
namespace iau2006 {

Eigen::Matrix3d bias_precession_nutation_2006a(double tt1, double tt2) {
    const FukushimaWilliamsAngles a = fukushima_williams_angles(centuries_since_j2000(tt1, tt2));
    const NutationAngles n = nutation_2006a(tt1, tt2);
    return fukushima_williams_matrix(a.gamma_bar, a.phi_bar, a.psi_bar + n.dpsi, a.eps_a + n.deps);
}

CipCoordinates cip_xys_06a(double tt1, double tt2) {
    // The CIP is the third row of the matrix: the pole of date in the GCRS.
    const Eigen::Matrix3d npb = bias_precession_nutation_2006a(tt1, tt2);
    const double x = npb(2, 0);
    const double y = npb(2, 1);
    return {x, y, cio_locator(tt1, tt2, x, y)};
}

}  // namespace iau2006
}  // namespace epochra
