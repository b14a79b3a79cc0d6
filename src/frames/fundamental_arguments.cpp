#include "frames/fundamental_arguments.hpp"

#include "util/angles.hpp"

namespace epochra {

FundamentalArguments fundamental_arguments(double t, double t3) {
    const double d = 36525 * t;  // days of TT since J2000.0
    const double t2 = t * t;

    // l and l' are linear in days (in revolutions, times 2 pi); F, D and
    // Omega are polynomials in centuries, in arcseconds.
    FundamentalArguments a;
    a.l = (0.03629164709 * d + 0.374897) * TWO_PI;
    a.l_prime = (0.0027377785 * d + 0.993126) * TWO_PI;
    a.f = arcsec_to_rad(t * (((1739527262.8478 - 12.7512 * t) - 0.001037 * t2) + 0.00000417 * t3) +
                        335779.526232);
    a.d = arcsec_to_rad(t * (((1602961601.209 - 6.3706 * t) + 0.006593 * t2) - 0.00003169 * t3) +
                        1072260.70369);
    // 450160.398036" - 6962890.5431" T + 7.4722" T^2 + 0.007702" T^3 - 0.00005939" T^4.
    a.omega =
        (t * (((7.4722 * t - 6962890.5431) + (t * t) * 0.007702) - t3 * 5.939e-5) + 450160.398036) /
        RAD_TO_ARCSECOND;
    return a;
}

FundamentalPhases<double> phases_of(const FundamentalArguments& a) {
    FundamentalPhases<double> p;
    sin_cos(a.l, p.sin_l, p.cos_l);
    sin_cos(a.l_prime, p.sin_lp, p.cos_lp);
    sin_cos(a.f, p.sin_f, p.cos_f);
    sin_cos(a.d, p.sin_d, p.cos_d);
    sin_cos(a.omega, p.sin_om, p.cos_om);
    return p;
}

}  // namespace epochra
