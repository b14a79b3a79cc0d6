#include "frames/nutation.hpp"

#include <cmath>

#include "data/load_time_tables.hpp"
#include "data/nutation_iau1980.hpp"
#include "frames/angles.hpp"
#include "frames/fast_sin_cos.hpp"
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

    // The work runs in passes over fixed-size scratch arrays, without heap
    // allocation: arguments, then all sines and cosines at once, then sums.
    const double* pl = PL.data();
    const double* pl_prime = PLPRIME.data();
    const double* pf = PF.data();
    const double* pd = PD.data();
    const double* pomega = POMEGA.data();
    double argument[NUTATION_TERMS];
    for (int i = 0; i < NUTATION_TERMS; ++i) {
        argument[i] = pl[i] * l + pl_prime[i] * l_prime + pf[i] * f + pd[i] * d_elong +
                      pomega[i] * omega;
    }
    double sine[NUTATION_TERMS];
    double cosine[NUTATION_TERMS];
    sin_cos_many(argument, sine, cosine, NUTATION_TERMS);

    const double* p6 = P6.data();
    const double* p7 = P7.data();
    const double* p8 = P8.data();
    const double* p9 = P9.data();
    double delta_psi = 0.0;
    double delta_epsilon = 0.0;
    for (int i = 0; i < NUTATION_TERMS; ++i) {
        // Amplitudes in units of 0.0001", to degrees (/ 36e6), to radians.
        const double psi = ((p7[i] * t + p6[i]) / 36000000) * PI / 180;
        const double epsilon = ((p9[i] * t + p8[i]) / 36000000) * PI / 180;
        delta_psi += psi * sine[i];
        delta_epsilon += epsilon * cosine[i];
    }
    return {delta_psi, delta_epsilon};
}

std::array<double, 2> DateTime::delta_psi_delta_epsilon() const {
    return nutation_iau1980(centuries_tt);
}

}  // namespace epochra
