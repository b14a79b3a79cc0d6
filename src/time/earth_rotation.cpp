#include "time/earth_rotation.hpp"

#include <cmath>

#include "util/angles.hpp"

namespace epochra {

namespace {

constexpr double SECONDS_PER_DAY = 86400.0;
// Below 2^52 seconds, whole days times 86400 and the remainder are exact doubles.
constexpr double EXACT_REMAINDER_LIMIT = 4503599627370496.0;

// fmod(p, 86400.0), bit for bit, without the library's long division: the
// quotient |p| / 86400, formed as |p| times the double nearest 1/86400 (a
// multiplication, not a division), lies within a few units in its last place
// of the true one, below 2^36; truncated, it is off by at most one where
// it lies that close to a whole number, and one fix-up step puts the
// remainder back in [0, 86400).  Below EXACT_REMAINDER_LIMIT both products and differences are
// exact (the remainder is a multiple of the ulp of |p| below 2^18), so the
// result is the exact remainder, as fmod's is.  The sign is that of p, zero
// included; larger, infinite and NaN p go to the library.
double remainder_of_day(double p) {
    const double magnitude = std::fabs(p);
    if (!(magnitude < EXACT_REMAINDER_LIMIT)) return std::fmod(p, SECONDS_PER_DAY);
    const double whole_days = std::trunc(magnitude * (1.0 / SECONDS_PER_DAY));
    double r = magnitude - whole_days * SECONDS_PER_DAY;
    if (r < 0.0) {
        r += SECONDS_PER_DAY;
    } else if (r >= SECONDS_PER_DAY) {
        r -= SECONDS_PER_DAY;
    }
    return std::copysign(r, p);
}

}  // namespace

double mean_obliquity_iau1976(double t) { return mean_obliquity_iau1976(t, std::pow(t, 3)); }

double mean_obliquity_iau1976(double t, double t3) {
    // 84381.448" - 46.8150" T - 0.00059" T^2 + 0.001813" T^3, in radians.
    return ((0.40909280420293637 - 0.00022696552481142927 * t) - (t * t) * 2.8604007185462624e-9) +
           t3 * 8.789672038515888e-9;
}

double gmst_iau1982(double jd_ut1) {
    const double tu = (jd_ut1 - 2451545.0) / 36525.0;
    // Seconds of time; 3164400184.812866 = 876600 h * 3600 s + 8640184.812866 s,
    // folding the whole turns per century into the linear term.
    const double p = ((3164400184.812866 * tu + 67310.54841) + (tu * tu) * 0.093104) -
                     std::pow(tu, 3) * 6.2e-6;
    const double g = remainder_of_day(p);
    return ((g / 86400.0) * 2) * PI;
}

double gast_iau1994(double gmst, double mean_obliquity, double delta_psi, double omega,
                    double sin_omega) {
    return ((gmst + std::cos(mean_obliquity) * delta_psi) + sin_omega * 1.279908118129175e-8) +
           std::sin(omega + omega) * 3.0543261909900767e-10;
}

}  // namespace epochra
