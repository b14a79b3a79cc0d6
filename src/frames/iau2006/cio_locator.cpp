#include <cmath>

#include "data/cio_locator_iau2006.hpp"
#include "data/polynomial_iau2006.hpp"
#include "frames/iau2006/argument_phases.hpp"
#include "frames/iau2006/cip_coordinates.hpp"
#include "frames/iau2006/series_support.hpp"

namespace epochra {
namespace iau2006 {

namespace {

// Largest |multiplier| of l, l', F, D, Omega, Venus, Earth, pA in the series.
constexpr int CIO_MULTIPLES[8] = {2, 1, 4, 4, 4, 8, 13, 1};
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
    ArgumentPhases phases[8];
    for (int j = 0; j < 8; ++j) {
        fill_phases(arguments[j], CIO_MULTIPLES[j], phases[j]);
    }
    // The coefficient of each power of t: the polynomial's, plus the series'
    // terms of that power (microarcseconds).
    double by_power[6];
    for (int p = 0; p < 6; ++p) {
        by_power[p] = POLY_S_PLUS_XY_HALF[p];
    }
    for (int i = CIO_LOCATOR_TERMS - 1; i >= 0; --i) {
        const CioLocatorTerm& term = CIO_LOCATOR_SERIES[i];
        double c;
        double s;
        term_phase(term.multipliers, 8, phases, c, s);
        by_power[term.power] += term.sin_uas * s + term.cos_uas * c;
    }
    double sum = by_power[5];
    for (int p = 4; p >= 0; --p) {
        sum = sum * t + by_power[p];
    }
    return sum * MICROARCSECOND - x * y / 2.0;
}

}  // namespace iau2006
}  // namespace epochra
