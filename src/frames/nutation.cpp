#include "frames/nutation.hpp"

#include <cmath>
#include <cstddef>

#include "data/load_time_tables.hpp"
#include "frames/angles.hpp"
#include "time/date_time.hpp"
#include "time/earth_rotation.hpp"

namespace epochra {

std::array<double, 2> nutation_iau1980(double t) {
    const double d = 36525 * t;  // days of TT since J2000.0
    const double t2 = t * t;
    const double t3 = std::pow(t, 3);

    // Fundamental arguments, radians.  l and l' are linear in days (in
    // revolutions, times 2 pi); F, D and Omega are polynomials in centuries,
    // in arcseconds.
    const double l = (0.03629164709 * d + 0.374897) * TWO_PI;        // Moon's mean anomaly
    const double l_prime = (0.0027377785 * d + 0.993126) * TWO_PI;   // Sun's mean anomaly
    const double f = arcsec_to_rad(                                  // Moon's argument of latitude
        t * (((1739527262.8478 - 12.7512 * t) - 0.001037 * t2) + 0.00000417 * t3) + 335779.526232);
    const double d_elong = arcsec_to_rad(                            // Moon's elongation from the Sun
        t * (((1602961601.209 - 6.3706 * t) + 0.006593 * t2) - 0.00003169 * t3) + 1072260.70369);
    const double omega = moon_node_longitude(t);                     // Moon's ascending node

    double delta_psi = 0.0;
    double delta_epsilon = 0.0;
    const std::size_t terms = PL.size();
    for (std::size_t i = 0; i < terms; ++i) {
        // Amplitudes in units of 0.0001", to degrees (/ 36e6), to radians.
        const double psi = ((P7[i] * t + P6[i]) / 36000000) * PI / 180;
        const double epsilon = ((P9[i] * t + P8[i]) / 36000000) * PI / 180;
        const double argument =
            PL[i] * l + PLPRIME[i] * l_prime + PF[i] * f + PD[i] * d_elong + POMEGA[i] * omega;
        double s;
        double c;
        sin_cos(argument, s, c);
        delta_psi += psi * s;
        delta_epsilon += epsilon * c;
    }
    return {delta_psi, delta_epsilon};
}

std::array<double, 2> DateTime::delta_psi_delta_epsilon() const {
    return nutation_iau1980(centuries_tt);
}

}  // namespace epochra
