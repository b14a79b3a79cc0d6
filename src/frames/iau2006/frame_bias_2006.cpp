/*
 * Evaluates the Fukushima-Williams polynomials at t = 0, where their constant terms remain, and
 * adds no nutation to the angles.
 */
#include "frames/iau2006/frame_bias_2006.hpp"

#include "frames/iau2006/precession_2006.hpp"

namespace epochra {
namespace iau2006 {

Eigen::Matrix3d frame_bias_2006() {
    const FukushimaWilliamsAngles a = fukushima_williams_angles(0.0);
    return fukushima_williams_matrix(a.gamma_bar, a.phi_bar, a.psi_bar, a.eps_a);
}

}  // namespace iau2006
}  // namespace epochra
