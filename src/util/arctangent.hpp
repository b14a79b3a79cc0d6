#ifndef EPOCHRA_UTIL_ARCTANGENT_HPP
#define EPOCHRA_UTIL_ARCTANGENT_HPP

// The two-argument arctangent, inline, in plain arithmetic: the same bits on
// every platform and compiler (the C library's atan2 differs between them),
// no call in the loops that turn millions of vectors into angles, and about
// one unit in the last place: 2.2e-16 relative on the reduced argument, so
// below 5e-16 rad in the result.
//
// The argument is reduced to u in [-tan(pi/8), tan(pi/8)] by the octant
// symmetries, atan(t) = pi/4 + atan((t - 1) / (t + 1)) and
// atan(y/x) = pi/2 - atan(x/y), and atan(u) = u P(u^2) there, P of degree 11
// interpolating atan(sqrt(z)) / sqrt(z) at Chebyshev nodes (its own error
// 1.3e-18; coefficients from tools/fit_arctangent.py).

#include <cmath>

namespace epochra {

inline double arctangent_reduced(double u) {
    const double z = u * u;
    double p = -0.017805397205419446;
    p = p * z + 0.03796525745386593;
    p = p * z + -0.05035102456601552;
    p = p * z + 0.05846878297330872;
    p = p * z + -0.06662951813629191;
    p = p * z + 0.07692045330902225;
    p = p * z + -0.09090896809064027;
    p = p * z + 0.11111110744919658;
    p = p * z + -0.14285714279250245;
    p = p * z + 0.19999999999940893;
    p = p * z + -0.3333333333333312;
    return u + u * (z * p);
}

// atan2(y, x) in [-pi, pi]: 0 for (0, 0), NaN where either is NaN, and for
// two infinities the angle of the (NaN) ratio.  The sign of a zero y is not
// kept (atan2(-0.0, -1) is pi here).
inline double arctangent2(double y, double x) {
    constexpr double QUARTER_PI = 0.7853981633974483;
    constexpr double HALF_PI = 1.5707963267948966;
    constexpr double PI_ = 3.141592653589793;
    constexpr double TAN_EIGHTH_PI = 0.41421356237309503;
    const double ax = std::fabs(x), ay = std::fabs(y);
    const bool steep = ay > ax;
    const double big = steep ? ay : ax, small = steep ? ax : ay;
    // In [0, 1]; 0 for (0, 0), and NaN when either is NaN (small * 0).
    const double t = big == 0 ? small * 0.0 : small / big;
    const bool upper = t > TAN_EIGHTH_PI;
    const double u = upper ? (t - 1) / (t + 1) : t;
    double angle = arctangent_reduced(u);
    if (upper) angle += QUARTER_PI;
    if (steep) angle = HALF_PI - angle;
    if (x < 0) angle = PI_ - angle;
    return y < 0 ? -angle : angle;
}

// atan(u) for |u| <= tan(pi/8) as arctangent_reduced, the polynomial by
// Estrin's scheme instead of Horner's: its terms in pairs, the pairs in
// pairs, on u^2, u^4 and u^8, so that five multiplications and additions
// follow one another instead of twenty-two.  Where a loop in vector lanes
// waits on each result, that is what counts; the rounding differs from
// Horner's by an ulp at most.
inline double arctangent_reduced_estrin(double u) {
    const double z = u * u, z2 = z * z, z4 = z2 * z2;
    const double p01 = -0.3333333333333312 + 0.19999999999940893 * z;
    const double p23 = -0.14285714279250245 + 0.11111110744919658 * z;
    const double p45 = -0.09090896809064027 + 0.07692045330902225 * z;
    const double p67 = -0.06662951813629191 + 0.05846878297330872 * z;
    const double p89 = -0.05035102456601552 + 0.03796525745386593 * z;
    const double p0_3 = p01 + p23 * z2, p4_7 = p45 + p67 * z2;
    const double p8_10 = p89 + -0.017805397205419446 * z2;
    const double p = (p0_3 + p4_7 * z4) + p8_10 * (z4 * z4);
    return u + u * (z * p);
}

// atan2(y, x) as above, for loops that run in vector lanes: every operation
// is done whatever the octant, which is chosen by selects alone (no branch),
// and the fold atan(t) = pi/4 + atan((t - 1) / (t + 1)) is taken on the two
// magnitudes, (small - big) / (small + big), so that one division serves both
// the ratio and the fold; the polynomial by Estrin's scheme.  Its error is
// that of arctangent2, about an ulp, but its bits are not always the same.
inline double arctangent2_in_lanes(double y, double x) {
    constexpr double QUARTER_PI = 0.7853981633974483;
    constexpr double HALF_PI = 1.5707963267948966;
    constexpr double PI_ = 3.141592653589793;
    constexpr double TAN_EIGHTH_PI = 0.41421356237309503;
    const double ax = std::fabs(x), ay = std::fabs(y);
    const bool steep = ay > ax;
    const double big = steep ? ay : ax, small = steep ? ax : ay;
    const bool upper = small > TAN_EIGHTH_PI * big;
    const double difference = small - big, sum = small + big;
    const double ratio = (upper ? difference : small) / (upper ? sum : big);
    // 0 for (0, 0), and NaN when either is NaN or both are infinite.
    const double zero_or_nan = small * 0.0;
    const double reduced = arctangent_reduced_estrin(big == 0 ? zero_or_nan : ratio);
    const double raised = reduced + QUARTER_PI;
    const double octant = upper ? raised : reduced;
    const double mirrored = HALF_PI - octant;
    const double quadrant = steep ? mirrored : octant;
    const double opposite = PI_ - quadrant;
    const double angle = x < 0 ? opposite : quadrant;
    const double negated = -angle;
    return y < 0 ? negated : angle;
}

}  // namespace epochra

#endif  // EPOCHRA_UTIL_ARCTANGENT_HPP
