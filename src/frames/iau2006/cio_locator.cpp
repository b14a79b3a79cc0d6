/*
 * Evaluates the series for s + XY/2 at one TT instant and takes XY/2 off again to leave s. The
 * fundamental arguments become a table of their multiples, the table gives each term's sine and
 * cosine, and the terms are gathered by power of t into one polynomial.
 */
#include <cmath>

#include "data/cio_locator_iau2006.hpp"
#include "data/polynomial_iau2006.hpp"
#include "frames/iau2006/cip_coordinates.hpp"
#include "frames/iau2006/series_support.hpp"
#include "frames/iau2006/term_phases.hpp"

namespace epochra {
namespace iau2006 {

namespace {

constexpr double MICROARCSECOND = ARCSECOND / 1e6;

}  // namespace

double cio_locator(double tt1, double tt2, double x, double y) {
    const double t = centuries_since_j2000(tt1, tt2);
    // The IERS 2003 fundamental arguments (not the MHB2000 variants).
    const double arguments[8] = {
        std::fmod(polynomial(POLY_MOON_ANOMALY, t), TURN_ARCSECONDS) * ARCSECOND,
        std::fmod(polynomial(POLY_SUN_ANOMALY, t), TURN_ARCSECONDS) * ARCSECOND,
        std::fmod(polynomial(POLY_MOON_LATITUDE_ARGUMENT, t), TURN_ARCSECONDS) * ARCSECOND,
        std::fmod(polynomial(POLY_MOON_ELONGATION, t), TURN_ARCSECONDS) * ARCSECOND,
        std::fmod(polynomial(POLY_MOON_NODE, t), TURN_ARCSECONDS) * ARCSECOND,
        std::fmod(polynomial(POLY_VENUS, t), TWO_PI),
        std::fmod(polynomial(POLY_EARTH, t), TWO_PI),
        polynomial(POLY_GENERAL_PRECESSION, t),
    };
    // Built on the first call and kept, since it depends on the series' multipliers and not on the
    // date.
    static const SeriesProducts products = series_products(CIO_LOCATOR_SERIES, CIO_LOCATOR_TERMS, 8);
    PhaseTable phases;
    fill_phase_table(arguments, products, phases);
    double cos_of[MAX_NODES];
    double sin_of[MAX_NODES];
    evaluate_products(products, phases, cos_of, sin_of);
    // The coefficient of each power of t: the polynomial's, plus the series'
    // terms of that power (microarcseconds).
    double by_power[6];
    for (int p = 0; p < 6; ++p) {
        by_power[p] = POLY_S_PLUS_XY_HALF[p];
    }
    for (int i = CIO_LOCATOR_TERMS - 1; i >= 0; --i) {
        const CioLocatorTerm& term = CIO_LOCATOR_SERIES[i];
        const double c = cos_of[products.term_node[i]];
        const double s = sin_of[products.term_node[i]];
        // A term of power 2 adds to by_power[2], so no power of t is formed here; the power must
        // lie in 0 to 5.
        by_power[term.power] += term.sin_uas * s + term.cos_uas * c;
    }
    double sum = by_power[5];
    for (int p = 4; p >= 0; --p) {
        sum = sum * t + by_power[p];
    }
    // The sum becomes radians before XY/2, already in radians squared, is taken off: x = 1e-3 and
    // y = 2e-5 remove 1e-8.
    return sum * MICROARCSECOND - x * y / 2.0;
}

}  // namespace iau2006
}  // namespace epochra
