#ifndef EPOCHRA_FRAMES_FUNDAMENTAL_ARGUMENTS_HPP
#define EPOCHRA_FRAMES_FUNDAMENTAL_ARGUMENTS_HPP

// The five fundamental arguments of the IAU 1980 theory of nutation (the
// Delaunay arguments of the Moon and the Sun, Seidelmann 1982, Celest. Mech.
// 27, 79), and their sines and cosines.  Computed once per instant: the
// nutation series takes all five, gast the longitude of the Moon's node.

#include "data/nutation_iau1980_series.hpp"

namespace epochra {

// Radians, not reduced to one turn (the series is exact in them, see
// FundamentalPhases).
struct FundamentalArguments {
    double l;        // mean anomaly of the Moon
    double l_prime;  // mean anomaly of the Sun
    double f;        // F, Moon's mean argument of latitude
    double d;        // D, mean elongation of the Moon from the Sun
    double omega;    // Omega, longitude of the Moon's mean ascending node
};

// The arguments at t Julian centuries of TT since J2000.0, given also t cubed
// as std::pow(t, 3) gives it (setup() raises it once for several angles).
FundamentalArguments fundamental_arguments(double centuries_tt, double centuries_tt_cubed);

// Their sines and cosines, from the C library on the full, unreduced angles:
// the input of nutation_iau1980_series.
FundamentalPhases<double> phases_of(const FundamentalArguments& arguments);

}  // namespace epochra

#endif  // EPOCHRA_FRAMES_FUNDAMENTAL_ARGUMENTS_HPP
