#include "frames/geodetic.hpp"

#include <cmath>
#include <limits>

#include "frames/nutation_lanes.hpp"  // the AVX2 check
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

// Newton's method until it has converged: for every point, in any of the two
// variables.  The slow cases (a few tens of steps) lie inside the evolute.
void geodetic_iterated(const Ellipsoid& e, const double xyz[3], double& lat, double& lon,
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

// The two steps.  Away from the geocentre the start is so close that two
// Newton steps always reach the root.  A step leaves about K e^2 of an error
// e, K = |H''| / 2 H' (below 0.05 here); the start's error in T or U is about
// 5e-6 from the surface outward, so after one step 5e-14 and after two far
// below rounding.  It grows towards the geocentre: at a sixth of a (1060 km,
// 5300 km down) it is 7e-4, 1e-8 after one step, 5e-18 after two; closer in,
// or on a flatter ellipsoid, it grows fast (at an eighth of a and f = 1/150,
// 6e-14 is left after two), so the steps are kept to r >= a / 6 and
// f <= 1/290, every terrestrial ellipsoid (Clarke 1880's 1/293.5 the
// flattest).  Measured over 10^6 random directions per band of r;
// tests/test_ground.py checks the latitudes to 1e-15 rad and the heights
// against ERFA throughout.
//
// Both variables take the one form H(s) = A s - B - k s / sqrt(1 + s^2), with
// (A, B, k) = (a p, b z, c^2) near the equator (s = T) and (b z, a p, -c^2)
// elsewhere (s = U): every step is the same arithmetic, the side picked by
// selects, so a loop of this over a block of points runs in vector lanes.
//
// Square roots and divisions are what such a loop waits for, so s is kept as
// a fraction num / den (den > 0) and never divided out: a Newton step is
//   num' = num S - V,  den' = den S,
// with V = H(s) q^3 den^4 and S = H'(s) q^3 den^3, q = sqrt(1 + s^2), both
// polynomials in num, den and Q = sqrt(num^2 + den^2) = q den; the latitude
// and height take the fraction as it stands.  That leaves five square roots and
// three divisions a point.  Lengths are in units of a, where the point is
// between 1/6 and 1e4 from the geocentre (see two_steps_suffice), so num and
// den, which grow as r^9 after one step and r^37 after two, stay within
// 1e-29 ... 1e148 (or are 0), their squares within the range of a double.
// Used only where two_steps_suffice.
// Returns Q of the fraction it started from.
[[gnu::always_inline]] inline double newton_step(double big_a, double big_b, double k,
                                                 double& num, double& den) {
    const double m = num * num + den * den, q = std::sqrt(m), q3 = m * q;
    const double value = (big_a * num - big_b * den) * q3 - k * num * m * den;
    const double slope = big_a * q3 - k * (den * den * den);
    num = num * slope - value;
    den = den * slope;
    return q;
}

// The shape of the ellipsoid with a = 1: b / a = 1 - f, c^2 / a^2 = e^2.
struct UnitEllipsoid {
    double a, inverse_a, b, e2;
};

inline UnitEllipsoid unit_ellipsoid(const Ellipsoid& e) {
    return UnitEllipsoid{e.a, 1 / e.a, 1 - e.f, e.f * (2 - e.f)};
}

// Where the two fixed steps are enough (see above): a point between a sixth
// of a and 1e4 a (64 million km) from the geocentre (beyond, the fraction's
// terms would overflow), r^2 in units of a; NaN falls outside.
inline bool two_steps_suffice(double r2) { return r2 >= 1.0 / 36 && r2 <= 1e8; }

// In units of a inside: the point times 1 / a (its rounding moves it by
// 1e-16 of its distance), the height times a at the end.  Also whether the
// point lies where two steps suffice (the results are meaningless, though
// harmless, where not).
[[gnu::always_inline]] inline void geodetic_two_steps(const UnitEllipsoid& u, double x_a,
                                                      double y_a, double signed_z_a, double& lat,
                                                      double& lon, double& h, bool& suffice) {
    const double b = u.b, e2 = u.e2;
    const double x = x_a * u.inverse_a, y = y_a * u.inverse_a;
    const double z = std::abs(signed_z_a) * u.inverse_a;
    const double p2 = x * x + y * y, p = std::sqrt(p2);
    suffice = two_steps_suffice(p2 + z * z);
    const double bz = b * z, bp = b * p;
    const bool equatorial = p - e2 >= bz;
    const double big_a = equatorial ? p : bz, big_b = equatorial ? bz : p;
    const double minus_e2 = -e2;
    const double k = equatorial ? e2 : minus_e2;
    // The starts of the iterated form, T = b z / (a p - c^2 cos0) and
    // U = (a p - c^2 cos0) / (b z) with cos0 = b p / rho, both over and under
    // times rho; both are > 0 here.
    const double rho = std::sqrt(bp * bp + z * z);
    const double reduced = p * rho - e2 * bp, bz_rho = bz * rho;
    double num = equatorial ? bz_rho : reduced, den = equatorial ? reduced : bz_rho;
    newton_step(big_a, big_b, k, num, den);
    const double num1 = num, den1 = den;
    const double big_q1 = newton_step(big_a, big_b, k, num, den);
    // The foot (cos(beta), b sin(beta)), with (cos, sin) = (1, T) / q or
    // (U, 1) / q, and the normal there, along (b, T) or (b U, 1), here times
    // den; the height (p - cos(beta), z - b sin(beta)) . normal / |normal| is
    // (p normal_x + z normal_y - b Q) / |normal|.  As the distance along the
    // normal it is stationary in the foot's place, so the fraction after one
    // step, whose Q the second step computed, gives it: its error of at most
    // 1e-8 (see above) moves the height by about 1e-16 a, below a nanometre.
    const double b_den1 = b * den1, b_num1 = b * num1;
    const double height_y = equatorial ? num1 : den1, height_x = equatorial ? b_den1 : b_num1;
    const double length = std::sqrt(height_x * height_x + height_y * height_y);
    h = (p * height_x + z * height_y - b * big_q1) / length * u.a;
    // The latitude is the normal's direction after both steps.
    const double b_den = b * den, b_num = b * num;
    const double normal_y = equatorial ? num : den, normal_x = equatorial ? b_den : b_num;
    const double phi = arctangent2_in_lanes(normal_y, normal_x);
    const double south = -phi;
    lat = signed_z_a < 0 ? south : phi;
    const double lambda = arctangent2_in_lanes(y_a, x_a);
    lon = p == 0 ? 0.0 : lambda;
}

// The ellipsoids the two steps serve (see above): a flattening up to 1/290,
// the sphere included (and an a within 1e-50 ... 1e50, whose powers in the
// fraction cannot overflow, whatever unit it is in).
inline bool ellipsoid_suits_two_steps(const Ellipsoid& e) {
    return e.f <= 1.0 / 290 && e.a >= 1e-50 && e.a <= 1e50;
}

// The two steps over a block of LANES points, coordinates and results one
// array each, in one loop without branches, which the compiler runs in
// vector lanes.  Forced inline, so that it is compiled for the instruction
// set of the kernel that contains it.
constexpr std::size_t LANES = 16;

struct GeodeticBlock {
    double x[LANES], y[LANES], z[LANES];
    double lat[LANES], lon[LANES], h[LANES];  // degrees, degrees, unit of a
    double suffice[LANES];                     // 0: still to be iterated
};

constexpr double DEGREES_PER_RADIAN = 180 / PI;

[[gnu::always_inline]] inline void two_steps_in_lanes(const UnitEllipsoid& shape,
                                                      GeodeticBlock& block) {
    const UnitEllipsoid u = shape;  // a copy, which the block's stores cannot touch
    for (std::size_t k = 0; k < LANES; ++k) {
        double phi, lambda;
        bool suffice;
        geodetic_two_steps(u, block.x[k], block.y[k], block.z[k], phi, lambda, block.h[k],
                           suffice);
        // A double, not a bool: a mask of the lanes' own width.
        block.suffice[k] = suffice ? 1.0 : 0.0;
        block.lat[k] = phi * DEGREES_PER_RADIAN;
        block.lon[k] = lambda * DEGREES_PER_RADIAN;
    }
}

using GeodeticKernel = void (*)(const UnitEllipsoid&, GeodeticBlock&);

void geodetic_lanes_portable(const UnitEllipsoid& u, GeodeticBlock& block) {
    two_steps_in_lanes(u, block);
}

#if EPOCHRA_AVX2_KERNEL
// AVX2 only: not "fma", whose contractions would change the last bits.  Four
// lanes a vector instead of two; the same bits.
__attribute__((target("avx2"))) void geodetic_lanes_avx2(const UnitEllipsoid& u,
                                                         GeodeticBlock& block) {
    two_steps_in_lanes(u, block);
}
#endif

GeodeticKernel geodetic_kernel() {
#if EPOCHRA_AVX2_KERNEL
    static const GeodeticKernel chosen =
        cpu_has_avx2() ? geodetic_lanes_avx2 : geodetic_lanes_portable;
    return chosen;
#else
    return geodetic_lanes_portable;
#endif
}

}  // namespace

void cartesian_to_geodetic(const Ellipsoid& e, const double xyz[3], double& lat, double& lon,
                           double& h) {
    bool suffice = false;
    if (ellipsoid_suits_two_steps(e)) {
        geodetic_two_steps(unit_ellipsoid(e), xyz[0], xyz[1], xyz[2], lat, lon, h, suffice);
    }
    if (!suffice) geodetic_iterated(e, xyz, lat, lon, h);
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
    if (!ellipsoid_suits_two_steps(e)) {
        for (std::size_t i = 0; i < count; ++i) {
            double phi, lambda;
            geodetic_iterated(e, xyz + 3 * i, phi, lambda, h[i]);
            lat[i] = phi * DEGREES_PER_RADIAN;
            lon[i] = lambda * DEGREES_PER_RADIAN;
        }
        return;
    }
    const UnitEllipsoid u = unit_ellipsoid(e);
    // Blocks of LANES points: the coordinates apart, the two steps for all of
    // them in lanes, then the few points outside the steps' region again by
    // the iteration.  A short last block is filled up with its first point;
    // each point's result is that of cartesian_to_geodetic.
    const GeodeticKernel kernel = geodetic_kernel();
    GeodeticBlock block;
    for (std::size_t begin = 0; begin < count; begin += LANES) {
        const std::size_t n = count - begin < LANES ? count - begin : LANES;
        const double* in = xyz + 3 * begin;
        for (std::size_t k = 0; k < LANES; ++k) {
            const std::size_t from = k < n ? k : 0;
            block.x[k] = in[3 * from];
            block.y[k] = in[3 * from + 1];
            block.z[k] = in[3 * from + 2];
        }
        kernel(u, block);
        for (std::size_t k = 0; k < n; ++k) {
            if (block.suffice[k] != 0) {
                lat[begin + k] = block.lat[k];
                lon[begin + k] = block.lon[k];
                h[begin + k] = block.h[k];
            } else {
                double phi, lambda;
                geodetic_iterated(e, in + 3 * k, phi, lambda, h[begin + k]);
                lat[begin + k] = phi * DEGREES_PER_RADIAN;
                lon[begin + k] = lambda * DEGREES_PER_RADIAN;
            }
        }
    }
}

}  // namespace epochra
