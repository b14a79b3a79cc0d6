#ifndef EPOCHRA_FRAMES_NUTATION_HPP
#define EPOCHRA_FRAMES_NUTATION_HPP

#include <array>

namespace epochra {

// IAU 1980 theory of nutation (Seidelmann 1982, Celest. Mech. 27, 79; the
// 106 terms of the Explanatory Supplement 1992, table 3.222.1).
//
// Given t, Julian centuries of TT since J2000.0, returns {delta psi, delta
// epsilon}, the nutation in longitude and in obliquity, in radians: the
// series of data/nutation_iau1980_series.hpp on the sines and cosines of
// the five fundamental arguments (frames/fundamental_arguments.hpp).
std::array<double, 2> nutation_iau1980(double centuries_tt);

// The same, given also centuries_tt cubed as std::pow(centuries_tt, 3) gives
// it, for a caller that needs the cube for other angles of the same instant.
std::array<double, 2> nutation_iau1980(double centuries_tt, double centuries_tt_cubed);

}  // namespace epochra

#endif  // EPOCHRA_FRAMES_NUTATION_HPP
