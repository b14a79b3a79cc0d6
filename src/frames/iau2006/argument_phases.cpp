/*
 * Fills the cosine and sine tables by rotating each previous entry through the angle, starting
 * from (1, 0).
 */
#include "frames/iau2006/argument_phases.hpp"

#include "util/angles.hpp"

namespace epochra {
namespace iau2006 {

void fill_phases(double angle, int largest_multiple, ArgumentPhases& phases) {
    double s1;
    double c1;
    sin_cos(angle, s1, c1);
    phases.cos_k[0] = 1.0;
    phases.sin_k[0] = 0.0;
    // largest_multiple must not exceed MAX_MULTIPLE, the arrays' last index; entries above it are
    // left unwritten.
    for (int k = 1; k <= largest_multiple; ++k) {
        const double c = phases.cos_k[k - 1];
        const double s = phases.sin_k[k - 1];
        phases.cos_k[k] = c * c1 - s * s1;
        phases.sin_k[k] = s * c1 + c * s1;
    }
}

}  // namespace iau2006
}  // namespace epochra
