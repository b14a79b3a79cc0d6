#include "frames/iau2006/nutation_2006a.hpp"

#include <cmath>

#include "data/nutation_iau2000a_lunisolar.hpp"
#include "data/nutation_iau2000a_planetary.hpp"
#include "data/polynomial_iau2006.hpp"
#include "frames/iau2006/series_support.hpp"
#include "frames/iau2006/term_phases.hpp"

namespace epochra {
namespace iau2006 {

namespace {

// The amplitudes are in units of 0.1 microarcsecond.
constexpr double TENTH_MICROARCSECOND = ARCSECOND / 1e7;

// An argument given in arcseconds, reduced to one turn, in radians.
double arcsecond_argument(const double (&poly)[6], double t) {
    return std::fmod(polynomial(poly, t), TURN_ARCSECONDS) * ARCSECOND;
}

// An argument given in radians, reduced to one turn.
double radian_argument(const double (&poly)[6], double t) {
    return std::fmod(polynomial(poly, t), TWO_PI);
}

NutationAngles lunisolar(double t) {
    // MHB2000 takes l' and D from its own polynomials (they differ from the
    // IERS 2003 ones in the last digits of the constant terms).
    const double arguments[5] = {
        arcsecond_argument(POLY_MOON_ANOMALY, t),
        arcsecond_argument(POLY_SUN_ANOMALY_MHB2000, t),
        arcsecond_argument(POLY_MOON_LATITUDE_ARGUMENT, t),
        arcsecond_argument(POLY_MOON_ELONGATION_MHB2000, t),
        arcsecond_argument(POLY_MOON_NODE, t),
    };
    static const SeriesProducts products =
        series_products(NUTATION_2000A_LUNISOLAR, NUTATION_2000A_LUNISOLAR_TERMS, 5);
    PhaseTable phases;
    fill_phase_table(arguments, products, phases);
    double cos_of[MAX_NODES];
    double sin_of[MAX_NODES];
    evaluate_products(products, phases, cos_of, sin_of);
    double dp = 0.0;
    double de = 0.0;
    // Smallest terms first, so that they are not lost against the largest.
    for (int i = NUTATION_2000A_LUNISOLAR_TERMS - 1; i >= 0; --i) {
        const LunisolarNutationTerm& term = NUTATION_2000A_LUNISOLAR[i];
        const double c = cos_of[products.term_node[i]];
        const double s = sin_of[products.term_node[i]];
        dp += (term.psi_sin + term.psi_sin_t * t) * s + term.psi_cos * c;
        de += (term.eps_cos + term.eps_cos_t * t) * c + term.eps_sin * s;
    }
    return {dp * TENTH_MICROARCSECOND, de * TENTH_MICROARCSECOND};
}

NutationAngles planetary(double t) {
    // MHB2000's linear l, F, D, Omega and Neptune; the IERS 2003 planetary
    // longitudes and general precession.
    const double arguments[13] = {
        radian_argument(POLY_MOON_ANOMALY_PLANETARY, t),
        radian_argument(POLY_MOON_LATITUDE_ARGUMENT_PLANETARY, t),
        radian_argument(POLY_MOON_ELONGATION_PLANETARY, t),
        radian_argument(POLY_MOON_NODE_PLANETARY, t),
        radian_argument(POLY_MERCURY, t),
        radian_argument(POLY_VENUS, t),
        radian_argument(POLY_EARTH, t),
        radian_argument(POLY_MARS, t),
        radian_argument(POLY_JUPITER, t),
        radian_argument(POLY_SATURN, t),
        radian_argument(POLY_URANUS, t),
        radian_argument(POLY_NEPTUNE, t),
        polynomial(POLY_GENERAL_PRECESSION, t),
    };
    static const SeriesProducts products =
        series_products(NUTATION_2000A_PLANETARY, NUTATION_2000A_PLANETARY_TERMS, 13);
    PhaseTable phases;
    fill_phase_table(arguments, products, phases);
    double cos_of[MAX_NODES];
    double sin_of[MAX_NODES];
    evaluate_products(products, phases, cos_of, sin_of);
    double dp = 0.0;
    double de = 0.0;
    for (int i = NUTATION_2000A_PLANETARY_TERMS - 1; i >= 0; --i) {
        const PlanetaryNutationTerm& term = NUTATION_2000A_PLANETARY[i];
        const double c = cos_of[products.term_node[i]];
        const double s = sin_of[products.term_node[i]];
        dp += term.psi_sin * s + term.psi_cos * c;
        de += term.eps_sin * s + term.eps_cos * c;
    }
    return {dp * TENTH_MICROARCSECOND, de * TENTH_MICROARCSECOND};
}

}  // namespace

NutationAngles nutation_2000a(double t) {
    const NutationAngles a = lunisolar(t);
    const NutationAngles b = planetary(t);
    return {a.dpsi + b.dpsi, a.deps + b.deps};
}

NutationAngles nutation_2006a(double tt1, double tt2) {
    const double t = centuries_since_j2000(tt1, tt2);
    const NutationAngles n = nutation_2000a(t);
    // The secular decrease of J2 scales both angles; the IAU 2006 obliquity
    // rate scales the longitude by a further 0.4697e-6.
    const double j2_rate = -2.7774e-6 * t;
    return {n.dpsi + n.dpsi * (0.4697e-6 + j2_rate), n.deps + n.deps * j2_rate};
}

}  // namespace iau2006
}  // namespace epochra
