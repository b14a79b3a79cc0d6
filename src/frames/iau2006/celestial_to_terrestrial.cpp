/*
 * Builds the three step matrices for one instant, then multiplies them right to left into a single
 * rotation. TT drives the pole, s and s', while UT1 enters through the Earth rotation angle alone.
 */
#include "frames/iau2006/celestial_to_terrestrial.hpp"

#include "frames/fixed_order_product.hpp"
#include "frames/iau2006/celestial_intermediate.hpp"
#include "frames/iau2006/cip_coordinates.hpp"
#include "frames/iau2006/earth_rotation_angle.hpp"
#include "frames/iau2006/terrestrial_intermediate.hpp"
#include "frames/rotations.hpp"

namespace epochra {
namespace iau2006 {

IntermediateMatrices intermediate_matrices(const EarthOrientationInputs& at) {
    const CipCoordinates cip = cip_xys_06a(at.tt1, at.tt2);
    return {celestial_to_intermediate(cip.x + at.dx, cip.y + at.dy, cip.s),
            r3(earth_rotation_angle(at.ut1_1, at.ut1_2)),
            polar_motion_matrix(at.xp, at.yp, tio_locator(at.tt1, at.tt2))};
}

Eigen::Matrix3d gcrs_to_itrs(const EarthOrientationInputs& at) {
    const IntermediateMatrices m = intermediate_matrices(at);
    // The grouping is fixed by two separate products, since another grouping could round
    // differently in the last bits.
    const Eigen::Matrix3d celestial = fixed_order_product(m.cirs_to_tirs, m.gcrs_to_cirs);
    return fixed_order_product(m.tirs_to_itrs, celestial);
}

}  // namespace iau2006
}  // namespace epochra
