#include "frames/nutation.hpp"

#include <cmath>

#include "data/nutation_iau1980_kernel.hpp"
#include "frames/angles.hpp"
#include "time/date_time.hpp"
#include "time/earth_rotation.hpp"

namespace epochra {

std::array<double, 2> nutation_iau1980(double t) { return nutation_iau1980(t, std::pow(t, 3)); }

FundamentalSinesCosines fundamental_sines_cosines(double t, double t3) {
    const double d = 36525 * t;  // days of TT since J2000.0
    const double t2 = t * t;

    // Fundamental arguments, radians.  l and l' are linear in days (in
    // revolutions, times 2 pi); F, D and Omega are polynomials in centuries,
    // in arcseconds.
    const double l = (0.03629164709 * d + 0.374897) * TWO_PI;        // Moon's mean anomaly
    const double l_prime = (0.0027377785 * d + 0.993126) * TWO_PI;   // Sun's mean anomaly
    const double f = arcsec_to_rad(                                  // Moon's argument of latitude
        t * (((1739527262.8478 - 12.7512 * t) - 0.001037 * t2) + 0.00000417 * t3) + 335779.526232);
    const double d_elong = arcsec_to_rad(                            // Moon's elongation from the Sun
        t * (((1602961601.209 - 6.3706 * t) + 0.006593 * t2) - 0.00003169 * t3) + 1072260.70369);
    const double omega = moon_node_longitude(t, t3);                 // Moon's ascending node

    // Five sines and cosines of the full, unreduced angles from the C
    // library; every term's follow from these by angle addition.
    FundamentalSinesCosines p;
    sin_cos(l, p.sin_l, p.cos_l);
    sin_cos(l_prime, p.sin_lp, p.cos_lp);
    sin_cos(f, p.sin_f, p.cos_f);
    sin_cos(d_elong, p.sin_d, p.cos_d);
    sin_cos(omega, p.sin_om, p.cos_om);
    return p;
}

std::array<double, 2> nutation_iau1980(double t, double t3) {
    const FundamentalSinesCosines p = fundamental_sines_cosines(t, t3);
    return nutation_iau1980_series<double>(t, p.sin_l, p.cos_l, p.sin_lp, p.cos_lp, p.sin_f,
                                           p.cos_f, p.sin_d, p.cos_d, p.sin_om, p.cos_om);
}

std::array<double, 2> DateTime::delta_psi_delta_epsilon() const {
    return nutation_iau1980(centuries_tt);
}

}  // namespace epochra
