#ifndef EPOCHRA_FRAMES_IAU2006_FRAME_BIAS_2006_HPP
#define EPOCHRA_FRAMES_IAU2006_FRAME_BIAS_2006_HPP

// The frame bias of the IAU 2006 model: the fixed rotation from the GCRS to
// the mean equator and equinox of J2000.0 (EME2000).  It is the
// Fukushima-Williams matrix at J2000.0 itself, where the angles are the
// bias alone: gamma = -0.052928", phi = 84381.412819", psi = -0.041775",
// eps = 84381.406" (IERS Conventions 2010, section 5.6.4; the offsets of the
// pole, 17 and 5 mas, and the 14.6 mas of the equinox, of section 5.5.2).

#include <Eigen/Core>

namespace epochra {
namespace iau2006 {

// GCRS to EME2000: v_eme2000 = frame_bias_2006() * v_gcrs.
Eigen::Matrix3d frame_bias_2006();

}  // namespace iau2006
}  // namespace epochra

#endif  // EPOCHRA_FRAMES_IAU2006_FRAME_BIAS_2006_HPP
