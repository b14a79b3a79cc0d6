#include "time/earth_rotation.hpp"

#include <cmath>

#include "frames/angles.hpp"

namespace epochra {

double mean_obliquity_iau1976(double t) {
    // 84381.448" - 46.8150" T - 0.00059" T^2 + 0.001813" T^3, in radians.
    return ((0.40909280420293637 - 0.00022696552481142927 * t) - (t * t) * 2.8604007185462624e-9) +
           std::pow(t, 3) * 8.789672038515888e-9;
}

double gmst_iau1982(double jd_ut1) {
    const double tu = (jd_ut1 - 2451545.0) / 36525.0;
    // Seconds of time; 3164400184.812866 = 876600 h * 3600 s + 8640184.812866 s,
    // folding the whole turns per century into the linear term.
    const double p = ((3164400184.812866 * tu + 67310.54841) + (tu * tu) * 0.093104) -
                     std::pow(tu, 3) * 6.2e-6;
    const double g = std::fmod(p, 86400.0);
    return ((g / 86400.0) * 2) * PI;
}

double moon_node_longitude(double t) {
    // 450160.398036" - 6962890.5431" T + 7.4722" T^2 + 0.007702" T^3 - 0.00005939" T^4.
    return (t * (((7.4722 * t - 6962890.5431) + (t * t) * 0.007702) - std::pow(t, 3) * 5.939e-5) +
            450160.398036) /
           RAD_TO_ARCSECOND;
}

double gast_iau1994(double gmst, double mean_obliquity, double delta_psi, double centuries_tt) {
    const double omega = moon_node_longitude(centuries_tt);
    return ((gmst + std::cos(mean_obliquity) * delta_psi) + std::sin(omega) * 1.279908118129175e-8) +
           std::sin(omega + omega) * 3.0543261909900767e-10;
}

}  // namespace epochra
