// The classical equinox-based reduction between the celestial and terrestrial
// frames, one matrix per step:
//
//   r_ITRF = W . G . E . N . P . r_J2000
//
// J2000  mean equator and equinox of J2000.0
// MOD    mean equator and equinox of date       (P, IAU 1976 precession)
// TOD    true equator and equinox of date       (N, IAU 1980 nutation)
// TEME   true equator, mean equinox             (E, equation of the equinoxes)
// GTOD   Earth-fixed, true pole                 (G, Greenwich mean sidereal time)
// ITRF   terrestrial reference frame            (W, polar motion)
//
// TEME has no official definition; it is the frame of SGP4 element sets.  Its
// equation of the equinoxes here is cos(mean obliquity) * delta psi alone,
// without the two Moon-node terms that gast carries (the form recommended for
// SGP4 by Vallado et al. 2006, AIAA 2006-6753), so TEME -> GTOD is not r3(gast).
//
// Each method reads the record's fields as they stand at the call, so values
// written from Python (gmst, px, py) feed the next call.  Nothing is cached.
//
// The steps are built here entry by entry rather than as products of the
// general rotations r1, r2, r3: most entries of an elementary rotation are an
// exact 0 or 1, so the product of two of them, or of a full matrix and one of
// them, has only a few entries that need arithmetic, and itrf_to_j2000 takes
// each sine and cosine once for the whole chain.  Every entry is the value the
// full 3 x 3 products give, bit for bit, signed zeros included.  A sum of at
// most two non-zero terms and some zeros rounds the same in any order, and a
// term with an exact 0 factor only decides the sign of a sum that is zero;
// where that sign could come out differently without it, `+ 0.0` (IEEE:
// -0 + 0 = +0) puts it right.  Two facts are used throughout: the cosine of a
// finite double is never zero, and a sine is zero only for a zero angle, whose
// cosine is exactly 1.  The two products of full matrices in itrf_to_j2000
// are summed in one fixed order (frames/fixed_order_product.hpp), the same on
// every processor.

#include "frames/fixed_order_product.hpp"
#include "time/date_time.hpp"
#include "util/angles.hpp"

#include <cmath>

namespace epochra {

namespace {

// The sine and cosine of one rotation angle.
struct Turn {
    double s;
    double c;
};

inline Turn turn(double angle) {
    Turn t;
    sin_cos(angle, t.s, t.c);
    return t;
}

// r3(a): about the z axis.
inline Eigen::Matrix3d rotation_z(const Turn& a) {
    Eigen::Matrix3d m;
    // clang-format off
    m << a.c, a.s, 0.0,
         -a.s, a.c, 0.0,
         0.0, 0.0, 1.0;
    // clang-format on
    return m;
}

// The precession angles (IAU 1976; Lieske et al. 1977, A&A 58, 1, eq. 6 with
// the epoch J2000.0), turned for r3(-z) r2(theta) r3(-zeta): t is TT in Julian
// centuries since J2000.0; zeta, theta, z are in arcseconds.  The cube is two
// products, not a call of pow: where it differs from pow's in its last bit, an
// angle moves by at most one unit in its own last place, and rarely at all.
struct PrecessionTurns {
    Turn minus_z;
    Turn theta;
    Turn minus_zeta;
};

inline PrecessionTurns precession_turns(double t) {
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double zeta = arcsec_to_rad_via_degrees(2306.2181 * t + 0.30188 * t2 + 0.017998 * t3);
    const double theta = arcsec_to_rad_via_degrees(2004.3109 * t - 0.42665 * t2 - 0.041833 * t3);
    const double z = arcsec_to_rad_via_degrees(2306.2181 * t + 1.09468 * t2 + 0.018203 * t3);
    return {turn(-z), turn(theta), turn(-zeta)};
}

// r3(-z) r2(theta) r3(-zeta).
inline Eigen::Matrix3d precession(const PrecessionTurns& p) {
    const double sz = p.minus_z.s, cz = p.minus_z.c;
    const double st = p.theta.s, ct = p.theta.c;
    const double sq = p.minus_zeta.s, cq = p.minus_zeta.c;
    // r3(-z) r2(theta); its entry (2, 1) is +0.
    const double a00 = cz * ct, a01 = sz + 0.0, a02 = cz * -st + 0.0;
    const double a10 = -sz * ct + 0.0, a11 = cz, a12 = -sz * -st + 0.0;
    const double a20 = st + 0.0, a22 = ct;
    Eigen::Matrix3d m;
    // clang-format off
    m << a00 * cq + a01 * -sq, a00 * sq + a01 * cq, a02,
         a10 * cq + a11 * -sq, a10 * sq + a11 * cq, a12,
         a20 * cq + 0.0, a20 * sq + 0.0, a22;
    // clang-format on
    return m;
}

// r1(-eps - delta epsilon) r3(-delta psi) r1(eps), from the turns of its three
// angles.
inline Eigen::Matrix3d nutation(const Turn& true_obliquity, const Turn& psi,
                                const Turn& mean_obliquity) {
    const double sa = true_obliquity.s, ca = true_obliquity.c;
    const double sb = psi.s, cb = psi.c;
    const double se = mean_obliquity.s, ce = mean_obliquity.c;
    // r1(-eps - delta epsilon) r3(-delta psi); its entry (0, 2) is +0.
    const double b00 = cb, b01 = sb + 0.0;
    const double b10 = ca * -sb + 0.0, b11 = ca * cb, b12 = sa + 0.0;
    const double b20 = -sa * -sb + 0.0, b21 = -sa * cb + 0.0, b22 = ca;
    Eigen::Matrix3d m;
    // clang-format off
    m << b00, b01 * ce + 0.0, b01 * se + 0.0,
         b10, b11 * ce + b12 * -se, b11 * se + b12 * ce,
         b20, b21 * ce + b22 * -se, b21 * se + b22 * ce;
    // clang-format on
    return m;
}

// Polar motion r1(-y) r2(-x) from the turns of -y and -x.
inline Eigen::Matrix3d polar_motion(const Turn& minus_y, const Turn& minus_x) {
    const double s1 = minus_y.s, c1 = minus_y.c;
    const double s2 = minus_x.s, c2 = minus_x.c;
    Eigen::Matrix3d m;
    // clang-format off
    m << c2, 0.0, -s2 + 0.0,
         s1 * s2 + 0.0, c1, s1 * c2 + 0.0,
         c1 * s2 + 0.0, -s1 + 0.0, c1 * c2;
    // clang-format on
    return m;
}

// The turns of -y and -x for the pole coordinates px, py in arcseconds.
inline Turn minus_pole_y(double py) { return turn(-arcsec_to_rad_via_degrees(py)); }
inline Turn minus_pole_x(double px) { return turn(-arcsec_to_rad_via_degrees(px)); }

// W r3(g) r3(e): polar motion after the Earth rotation by g and the equation
// of the equinoxes e, from the entries of W = polar_motion(...).
inline Eigen::Matrix3d terrestrial_rotations(const Eigen::Matrix3d& w, const Turn& g,
                                             const Turn& e) {
    const double sg = g.s, cg = g.c;
    const double se = e.s, ce = e.c;
    // W r3(g).  Row 0: W(0, 1) is +0.  A zero (1, 0) or (2, 0) is +0.
    const double k00 = w(0, 0) * cg, k01 = w(0, 0) * sg + 0.0, k02 = w(0, 2);
    const double k10 = w(1, 0) * cg + w(1, 1) * -sg, k11 = w(1, 0) * sg + w(1, 1) * cg,
                 k12 = w(1, 2);
    const double k20 = w(2, 0) * cg + w(2, 1) * -sg, k21 = w(2, 0) * sg + w(2, 1) * cg + 0.0,
                 k22 = w(2, 2);
    // Then r3(e).
    Eigen::Matrix3d m;
    // clang-format off
    m << k00 * ce + k01 * -se, k00 * se + k01 * ce, k02,
         k10 * ce + k11 * -se, k10 * se + k11 * ce, k12,
         k20 * ce + k21 * -se, k20 * se + k21 * ce + 0.0, k22;
    // clang-format on
    return m;
}

}  // namespace

// Precession from J2000 to the mean equator and equinox of date.
Eigen::Matrix3d DateTime::j2000_to_mod() const {
    return precession(precession_turns(centuries_tt));
}

// Nutation from mean to true equator and equinox of date (IAU 1980): rotate
// to the ecliptic by the mean obliquity, by -delta psi along it, and back by
// the true obliquity (mean obliquity + delta epsilon).
Eigen::Matrix3d DateTime::mod_to_tod() const {
    return nutation(turn(-mean_obliquity - delta_epsilon), turn(-delta_psi), turn(mean_obliquity));
}

// From the true equinox to the mean equinox along the true equator, by the
// equation of the equinoxes without its Moon-node terms.
Eigen::Matrix3d DateTime::tod_to_teme() const {
    return rotation_z(turn(std::cos(mean_obliquity) * delta_psi));
}

// Earth rotation by the Greenwich hour angle of the mean equinox (radians).
Eigen::Matrix3d DateTime::teme_to_gtod() const { return rotation_z(turn(gmst)); }

// Polar motion (IERS Conventions 2010, eq. 5.3, without s'): W = R1(-y) R2(-x)
// with the pole coordinates x = px and y = py converted from arcseconds.
Eigen::Matrix3d DateTime::gtod_to_itrf() const {
    return polar_motion(minus_pole_y(py), minus_pole_x(px));
}

// W . G in one piece: the same entries, summed in the same order, as the
// product of the two methods' matrices (fixed_order_product), here with the
// two matrices built in place, where the compiler sees r3's exact 1 and
// drops its products (x * 1 is x); the products with r3's zeros stay, as
// they settle the sign of a zero sum.
Eigen::Matrix3d DateTime::teme_to_itrf() const {
    return fixed_order_product(polar_motion(minus_pole_y(py), minus_pole_x(px)),
                               rotation_z(turn(gmst)));
}

// The whole way back: the transpose (inverse) of W . G . E . N . P, multiplied
// in that order, ((((W G) E) N) P).  The cosine of the mean obliquity in the
// equation of the equinoxes is the one of the nutation step's turn.
Eigen::Matrix3d DateTime::itrf_to_j2000() const {
    const Turn obliquity = turn(mean_obliquity);
    const Turn psi = turn(-delta_psi);
    const Eigen::Matrix3d n = nutation(turn(-mean_obliquity - delta_epsilon), psi, obliquity);
    const Eigen::Matrix3d wge =
        terrestrial_rotations(polar_motion(minus_pole_y(py), minus_pole_x(px)), turn(gmst),
                              turn(obliquity.c * delta_psi));
    const Eigen::Matrix3d wgen = fixed_order_product(wge, n);
    const Eigen::Matrix3d celestial_to_terrestrial =
        fixed_order_product(wgen, precession(precession_turns(centuries_tt)));
    return celestial_to_terrestrial.transpose();
}

}  // namespace epochra
