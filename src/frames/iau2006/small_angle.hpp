#ifndef EPOCHRA_FRAMES_IAU2006_SMALL_ANGLE_HPP
#define EPOCHRA_FRAMES_IAU2006_SMALL_ANGLE_HPP

// The sine and cosine of the chain's small angles: the CIO locator s (below
// 1e-7 rad over centuries), the TIO locator s' (below 1e-9 rad) and the pole
// coordinates (below 3e-6 rad).  Below 1e-4 rad the Taylor series
//
//   sin a = a - a^3 / 6,    cos a = 1 - a^2 / 2 + a^4 / 24
//
// leave out terms below 1e-18 of the result (a^5 / 120 against a, a^6 / 720
// against 1), far under half a unit in its last place, so these are the
// sine and cosine to the rounding of their few operations, with no call of
// the C library and the same bits on every processor.  A larger angle (only
// from values written in by hand) takes the library's.

#include <cmath>

#include "util/angles.hpp"

namespace epochra {
namespace iau2006 {

struct SineCosine {
    double sin;
    double cos;
};

inline SineCosine small_angle_sin_cos(double a) {
    SineCosine t;
    if (std::fabs(a) < 1e-4) {
        const double a2 = a * a;
        t.sin = a - a * a2 / 6.0;
        t.cos = 1.0 - a2 / 2.0 + a2 * a2 / 24.0;
    } else {
        sin_cos(a, t.sin, t.cos);
    }
    return t;
}

}  // namespace iau2006
}  // namespace epochra

#endif  // EPOCHRA_FRAMES_IAU2006_SMALL_ANGLE_HPP
