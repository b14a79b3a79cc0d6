#include "frames/geodetic.hpp"

#include <cmath>
#include <limits>

#include "util/angles.hpp"
#include "util/arctangent.hpp"

namespace epochra {

// The inverse, by the foot of the normal.
//
// In the meridian plane of the point, with p = sqrt(x^2 + y^2) and z >= 0
// (the south is the mirror image), the foot of the normal through the point
// is (a cos(beta), b sin(beta)) on the ellipse, beta its parametric
// latitude, b = a (1 - f) and c^2 = a^2 - b^2.  The normal there passes
// through (p, z) when
//
//   a p sin(beta) - b z cos(beta) = c^2 sin(beta) cos(beta),
//
// the condition that (p, z) minus the foot is normal to the ellipse.  It is
// solved by Newton's method in one of two variables, each chosen so that the
// function is monotonic and of one convexity over the whole range, which makes
// the iteration converge from any start, not only from a good one:
//
// - near the equator (a p - c^2 >= b z), in T = tan(beta) in [0, 1]:
//     F(T) = a p T - b z - c^2 T / sqrt(1 + T^2),
//     F'(T) = a p - c^2 / (1 + T^2)^(3/2) > 0,  F'' >= 0: increasing and
//     convex, so the first Newton step lands at or above the root and the
//     next ones come down to it monotonically;
// - elsewhere, in U = cot(beta) >= 0:
//     G(U) = b z U + c^2 U / sqrt(1 + U^2) - a p,
//     G'(U) = b z + c^2 / (1 + U^2)^(3/2) > 0,  G'' <= 0 for U >= 0:
//     increasing and concave, so from a start below the root Newton climbs to
//     it monotonically; a step that overshoots below 0 is put back at 0,
//     where G = -a p <= 0.
//
// The equation has exactly one root in the quadrant (divided by
// sin(beta) cos(beta), its left side minus the right is strictly increasing),
// so inside the evolute (within about a e^2 = 43 km of the geocentre on the
// equator), where up to four normals meet at a point, the one whose foot lies
// in the point's own quadrant is taken.  Any of them gives back the point.
//
// The start is the parametric latitude of a point on the ellipse itself,
// tan(beta0) = a z / (b p), put once through the equation above: at the
// surface it is the root to rounding, at 400,000 km the first step is about
// 1e-6 of it, so one to three steps are taken; the slow cases (a few tens of
// steps) lie inside the evolute only.  Each step costs a square root and two
// divisions; no trigonometric function is evaluated before the last step.
//
// The geodetic latitude is then atan(a tan(beta) / b), and the height the
// projection of the point minus the foot on the normal.
namespace {

// Whether Newton's step, of the given size, leaves T or U (both are tangents,
// so an error in them is one in the angle) within 1e-17 of the root: after a
// step the error is about |second derivative| step^2 / (2 first derivative),
// bounded over the step.  Neither T nor U exceeds 1 except
// within the evolute, where the angles are of hundreds of metres at most.
// A NaN anywhere stops the iteration.
inline bool converged(double second, double first, double step) {
    return !(std::abs(second) * step * step > 2e-17 * first);
}

}  // namespace

void cartesian_to_geodetic(const Ellipsoid& e, const double xyz[3], double& lat, double& lon,
                           double& h) {
    const double a = e.a, b = e.a * (1 - e.f);
    const double c2 = e.a * e.a * (e.f * (2 - e.f));
    const double x = xyz[0], y = xyz[1], z = std::abs(xyz[2]);
    // No overflow below 1e154 m: hypot's care is not needed.
    const double p = std::sqrt(x * x + y * y);
    if (!std::isfinite(p) || !std::isfinite(z)) {
        lat = lon = h = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    const double ap = a * p, bz = b * z;
    // Cosine of the start: the parametric latitude of the point as if on the ellipse.
    const double bp = b * p, az = a * z;
    const double cos0 = bp / std::sqrt(bp * bp + az * az);
    constexpr int MOST_STEPS = 200;
    double cos_beta, sin_beta, cos_phi, sin_phi;
    if (ap - c2 >= bz) {
        const double den = ap - c2 * cos0;
        double t = den > 0 ? bz / den : 0.0;
        for (int k = 0; k < MOST_STEPS; ++k) {
            const double w = 1 / std::sqrt(1 + t * t), w3 = w * w * w;
            const double f = ap * t - bz - c2 * t * w;
            const double df = ap - c2 * w3;
            if (!(df > 0)) break;
            const double step = f / df;
            // The curvature bounded over the step: |F''| grows with T.
            const double curvature = 3 * c2 * (t + std::abs(step)) * w3 * w * w;
            t -= step;
            if (converged(curvature, df, step)) break;
        }
        cos_beta = 1 / std::sqrt(1 + t * t);
        sin_beta = t * cos_beta;
        const double at = a * t, inverse = 1 / std::sqrt(b * b + at * at);
        cos_phi = b * inverse;
        sin_phi = at * inverse;
        lat = arctangent2(at, b);
    } else {
        double u = bz > 0 ? std::fmax(0.0, ap - c2 * cos0) / bz : 0.0;
        for (int k = 0; k < MOST_STEPS; ++k) {
            const double w = 1 / std::sqrt(1 + u * u), w3 = w * w * w;
            const double g = bz * u + c2 * u * w - ap;
            const double dg = bz + c2 * w3;
            if (!(dg > 0)) break;
            const double step = g / dg;
            const double curvature = 3 * c2 * (u + std::abs(step)) * w3 * w * w;
            u -= step;
            if (u < 0) {
                u = 0;
                continue;
            }
            if (converged(curvature, dg, step)) break;
        }
        sin_beta = 1 / std::sqrt(1 + u * u);
        cos_beta = u * sin_beta;
        const double bu = b * u, inverse = 1 / std::sqrt(a * a + bu * bu);
        cos_phi = bu * inverse;
        sin_phi = a * inverse;
        lat = arctangent2(a, bu);
    }
    h = (p - a * cos_beta) * cos_phi + (z - b * sin_beta) * sin_phi;
    if (xyz[2] < 0) lat = -lat;
    lon = p == 0 ? 0.0 : arctangent2(y, x);
}

void geodetic_to_cartesian(const Ellipsoid& e, double lat, double lon, double h, double xyz[3]) {
    const double e2 = e.f * (2 - e.f);
    double sin_lat, cos_lat, sin_lon, cos_lon;
    sin_cos(lat, sin_lat, cos_lat);
    sin_cos(lon, sin_lon, cos_lon);
    // The radius of curvature in the prime vertical.
    const double n = e.a / std::sqrt(1 - e2 * sin_lat * sin_lat);
    const double one_minus_f = 1 - e.f;
    xyz[0] = (n + h) * cos_lat * cos_lon;
    xyz[1] = (n + h) * cos_lat * sin_lon;
    xyz[2] = (n * (one_minus_f * one_minus_f) + h) * sin_lat;
}

namespace {
constexpr double RADIANS_PER_DEGREE = PI / 180;
constexpr double DEGREES_PER_RADIAN = 180 / PI;
}  // namespace

void geodetic_to_cartesian_degrees(const Ellipsoid& e, const double* lat, const double* lon,
                                   const double* h, std::size_t count, double* xyz) {
    for (std::size_t i = 0; i < count; ++i) {
        geodetic_to_cartesian(e, lat[i] * RADIANS_PER_DEGREE, lon[i] * RADIANS_PER_DEGREE, h[i],
                              xyz + 3 * i);
    }
}

void cartesian_to_geodetic_degrees(const Ellipsoid& e, const double* xyz, std::size_t count,
                                   double* lat, double* lon, double* h) {
    for (std::size_t i = 0; i < count; ++i) {
        double phi, lambda;
        cartesian_to_geodetic(e, xyz + 3 * i, phi, lambda, h[i]);
        lat[i] = phi * DEGREES_PER_RADIAN;
        lon[i] = lambda * DEGREES_PER_RADIAN;
    }
}

}  // namespace epochra
