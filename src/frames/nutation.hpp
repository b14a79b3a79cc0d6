#ifndef EPOCHRA_FRAMES_NUTATION_HPP
#define EPOCHRA_FRAMES_NUTATION_HPP

#include <array>

namespace epochra {

// IAU 1980 theory of nutation (Seidelmann 1982, Celest. Mech. 27, 79; the
// 106 terms of the Explanatory Supplement 1992, table 3.222.1).
//
// Given t, Julian centuries of TT since J2000.0, returns {delta psi, delta
// epsilon}, the nutation in longitude and in obliquity, in radians.  The five
// fundamental arguments go to sine and cosine unreduced.
std::array<double, 2> nutation_iau1980(double centuries_tt);

// The same, given also centuries_tt cubed as std::pow(centuries_tt, 3) gives
// it, for a caller that needs the cube for other angles of the same instant.
std::array<double, 2> nutation_iau1980(double centuries_tt, double centuries_tt_cubed);

// The sines and cosines of the five fundamental arguments at centuries_tt,
// from the C library: the input of the series (nutation_iau1980_series in
// data/nutation_iau1980_kernel.hpp), which nutation_iau1980 then evaluates.
struct FundamentalSinesCosines {
    double sin_l, cos_l;    // l, mean anomaly of the Moon
    double sin_lp, cos_lp;  // l', mean anomaly of the Sun
    double sin_f, cos_f;    // F, Moon's mean argument of latitude
    double sin_d, cos_d;    // D, mean elongation of the Moon from the Sun
    double sin_om, cos_om;  // Omega, longitude of the Moon's ascending node
};
FundamentalSinesCosines fundamental_sines_cosines(double centuries_tt, double centuries_tt_cubed);

}  // namespace epochra

#endif  // EPOCHRA_FRAMES_NUTATION_HPP
