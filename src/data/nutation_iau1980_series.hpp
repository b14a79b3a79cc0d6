// Generated from data/nutation_iau1980.csv (IAU 1980 nutation series, 106 terms, by angle addition).
// Do not edit: change the CSV and run `python tools/generate_tables.py`.
// The code is written by tools/nutation_kernel.py.

#ifndef EPOCHRA_DATA_NUTATION_IAU1980_SERIES_HPP
#define EPOCHRA_DATA_NUTATION_IAU1980_SERIES_HPP

#include <array>
#include <cstring>

#include "util/angles.hpp"

namespace epochra {

// e^(i x) of the five fundamental arguments x, as sine and cosine, from
// which the series builds every term's phase.  Real as for the series.
template <typename Real>
struct FundamentalPhases {
    Real sin_l, cos_l;    // l, mean anomaly of the Moon
    Real sin_lp, cos_lp;  // l', mean anomaly of the Sun
    Real sin_f, cos_f;    // F, Moon's mean argument of latitude
    Real sin_d, cos_d;    // D, mean elongation of the Moon from the Sun
    Real sin_om, cos_om;  // Omega, longitude of the Moon's ascending node
};

// The phases of N instants in vector lanes, one vector of N doubles per
// member: lane k of each member holds that member of sources[k].  Forced
// inline, so that it is compiled for the instruction set of its caller.
template <typename Lanes, int N>
[[gnu::always_inline]] inline FundamentalPhases<Lanes> phases_in_lanes(
    const FundamentalPhases<double> (&sources)[N]) {
    static_assert(sizeof(Lanes) == N * sizeof(double), "one double per lane");
    FundamentalPhases<Lanes> lanes;
    double member[N];
    for (int k = 0; k < N; ++k) member[k] = sources[k].sin_l;
    std::memcpy(&lanes.sin_l, member, sizeof member);
    for (int k = 0; k < N; ++k) member[k] = sources[k].cos_l;
    std::memcpy(&lanes.cos_l, member, sizeof member);
    for (int k = 0; k < N; ++k) member[k] = sources[k].sin_lp;
    std::memcpy(&lanes.sin_lp, member, sizeof member);
    for (int k = 0; k < N; ++k) member[k] = sources[k].cos_lp;
    std::memcpy(&lanes.cos_lp, member, sizeof member);
    for (int k = 0; k < N; ++k) member[k] = sources[k].sin_f;
    std::memcpy(&lanes.sin_f, member, sizeof member);
    for (int k = 0; k < N; ++k) member[k] = sources[k].cos_f;
    std::memcpy(&lanes.cos_f, member, sizeof member);
    for (int k = 0; k < N; ++k) member[k] = sources[k].sin_d;
    std::memcpy(&lanes.sin_d, member, sizeof member);
    for (int k = 0; k < N; ++k) member[k] = sources[k].cos_d;
    std::memcpy(&lanes.cos_d, member, sizeof member);
    for (int k = 0; k < N; ++k) member[k] = sources[k].sin_om;
    std::memcpy(&lanes.sin_om, member, sizeof member);
    for (int k = 0; k < N; ++k) member[k] = sources[k].cos_om;
    std::memcpy(&lanes.cos_om, member, sizeof member);
    return lanes;
}

// IAU 1980 nutation: {delta psi, delta epsilon} in radians at t Julian
// centuries of TT, from the sine and cosine of the five fundamental
// arguments.  Each term's sine and cosine is a product of powers of
// e^(i l), e^(i l'), e^(i F), e^(i D), e^(i Omega) (angle addition); powers
// with negative exponents are conjugates.  Amplitudes: (rate * t + constant)
// in 0.0001", / 36000000 to degrees, * pi / 180 to radians; the terms
// without rates have theirs folded at compile time, in the same order.
//
// Real is double, or a vector of doubles holding one instant per lane:
// only +, -, * and / of Real, and double constants times Real, so every lane
// rounds exactly as the same instant alone.
template <typename Real>
[[gnu::always_inline]] inline std::array<Real, 2> nutation_iau1980_series(
    Real t, const FundamentalPhases<Real>& phases) {
    // Powers of e^(i x), x = l, mean anomaly of the Moon.
    const Real c_l1 = phases.cos_l;
    const Real s_l1 = phases.sin_l;
    const Real c_l2 = c_l1 * c_l1 - s_l1 * s_l1;
    const Real s_l2 = s_l1 * c_l1 + c_l1 * s_l1;
    const Real c_l3 = c_l1 * c_l2 - s_l1 * s_l2;
    const Real s_l3 = s_l1 * c_l2 + c_l1 * s_l2;
    // Powers of e^(i x), x = l', mean anomaly of the Sun.
    const Real c_lp1 = phases.cos_lp;
    const Real s_lp1 = phases.sin_lp;
    const Real c_lp2 = c_lp1 * c_lp1 - s_lp1 * s_lp1;
    const Real s_lp2 = s_lp1 * c_lp1 + c_lp1 * s_lp1;
    // Powers of e^(i x), x = F, Moon's mean argument of latitude.
    const Real c_f1 = phases.cos_f;
    const Real s_f1 = phases.sin_f;
    const Real c_f2 = c_f1 * c_f1 - s_f1 * s_f1;
    const Real s_f2 = s_f1 * c_f1 + c_f1 * s_f1;
    const Real c_f4 = c_f2 * c_f2 - s_f2 * s_f2;
    const Real s_f4 = s_f2 * c_f2 + c_f2 * s_f2;
    // Powers of e^(i x), x = D, mean elongation of the Moon from the Sun.
    const Real c_d1 = phases.cos_d;
    const Real s_d1 = phases.sin_d;
    const Real c_d2 = c_d1 * c_d1 - s_d1 * s_d1;
    const Real s_d2 = s_d1 * c_d1 + c_d1 * s_d1;
    const Real c_d4 = c_d2 * c_d2 - s_d2 * s_d2;
    const Real s_d4 = s_d2 * c_d2 + c_d2 * s_d2;
    // Powers of e^(i x), x = Omega, longitude of the Moon's ascending node.
    const Real c_om1 = phases.cos_om;
    const Real s_om1 = phases.sin_om;
    const Real c_om2 = c_om1 * c_om1 - s_om1 * s_om1;
    const Real s_om2 = s_om1 * c_om1 + c_om1 * s_om1;
    // Products of the powers, shared between terms: 100, the fewest of any order of the factors.
    const Real c_f2_om2 = c_f2 * c_om2 - s_f2 * s_om2;
    const Real s_f2_om2 = s_f2 * c_om2 + c_f2 * s_om2;
    const Real c_f2_om2_dm2 = c_f2_om2 * c_d2 + s_f2_om2 * s_d2;
    const Real s_f2_om2_dm2 = s_f2_om2 * c_d2 - c_f2_om2 * s_d2;
    const Real c_f2_om2_dm2_lp1 = c_f2_om2_dm2 * c_lp1 - s_f2_om2_dm2 * s_lp1;
    const Real s_f2_om2_dm2_lp1 = s_f2_om2_dm2 * c_lp1 + c_f2_om2_dm2 * s_lp1;
    const Real c_f2_om1 = c_f2 * c_om1 - s_f2 * s_om1;
    const Real s_f2_om1 = s_f2 * c_om1 + c_f2 * s_om1;
    const Real c_f2_om2_l1 = c_f2_om2 * c_l1 - s_f2_om2 * s_l1;
    const Real s_f2_om2_l1 = s_f2_om2 * c_l1 + c_f2_om2 * s_l1;
    const Real c_f2_om2_dm2_lpm1 = c_f2_om2_dm2 * c_lp1 + s_f2_om2_dm2 * s_lp1;
    const Real s_f2_om2_dm2_lpm1 = s_f2_om2_dm2 * c_lp1 - c_f2_om2_dm2 * s_lp1;
    const Real c_l1_dm2 = c_l1 * c_d2 + s_l1 * s_d2;
    const Real s_l1_dm2 = s_l1 * c_d2 - c_l1 * s_d2;
    const Real c_f2_om1_dm2 = c_f2_om1 * c_d2 + s_f2_om1 * s_d2;
    const Real s_f2_om1_dm2 = s_f2_om1 * c_d2 - c_f2_om1 * s_d2;
    const Real c_f2_om2_lm1 = c_f2_om2 * c_l1 + s_f2_om2 * s_l1;
    const Real s_f2_om2_lm1 = s_f2_om2 * c_l1 - c_f2_om2 * s_l1;
    const Real c_om1_l1 = c_om1 * c_l1 - s_om1 * s_l1;
    const Real s_om1_l1 = s_om1 * c_l1 + c_om1 * s_l1;
    const Real c_f2_om2_lm1_d2 = c_f2_om2_lm1 * c_d2 - s_f2_om2_lm1 * s_d2;
    const Real s_f2_om2_lm1_d2 = s_f2_om2_lm1 * c_d2 + c_f2_om2_lm1 * s_d2;
    const Real c_om1_lm1 = c_om1 * c_l1 + s_om1 * s_l1;
    const Real s_om1_lm1 = s_om1 * c_l1 - c_om1 * s_l1;
    const Real c_f2_om1_l1 = c_f2_om1 * c_l1 - s_f2_om1 * s_l1;
    const Real s_f2_om1_l1 = s_f2_om1 * c_l1 + c_f2_om1 * s_l1;
    const Real c_l2_dm2 = c_l2 * c_d2 + s_l2 * s_d2;
    const Real s_l2_dm2 = s_l2 * c_d2 - c_l2 * s_d2;
    const Real c_f2_om1_lm2 = c_f2_om1 * c_l2 + s_f2_om1 * s_l2;
    const Real s_f2_om1_lm2 = s_f2_om1 * c_l2 - c_f2_om1 * s_l2;
    const Real c_f2_om2_d2 = c_f2_om2 * c_d2 - s_f2_om2 * s_d2;
    const Real s_f2_om2_d2 = s_f2_om2 * c_d2 + c_f2_om2 * s_d2;
    const Real c_f2_om2_l2 = c_f2_om2 * c_l2 - s_f2_om2 * s_l2;
    const Real s_f2_om2_l2 = s_f2_om2 * c_l2 + c_f2_om2 * s_l2;
    const Real c_f2_om2_l1_dm2 = c_f2_om2_l1 * c_d2 + s_f2_om2_l1 * s_d2;
    const Real s_f2_om2_l1_dm2 = s_f2_om2_l1 * c_d2 - c_f2_om2_l1 * s_d2;
    const Real c_f2_dm2 = c_f2 * c_d2 + s_f2 * s_d2;
    const Real s_f2_dm2 = s_f2 * c_d2 - c_f2 * s_d2;
    const Real c_f2_om1_lm1 = c_f2_om1 * c_l1 + s_f2_om1 * s_l1;
    const Real s_f2_om1_lm1 = s_f2_om1 * c_l1 - c_f2_om1 * s_l1;
    const Real c_f2_om2_dm2_lp2 = c_f2_om2_dm2 * c_lp2 - s_f2_om2_dm2 * s_lp2;
    const Real s_f2_om2_dm2_lp2 = s_f2_om2_dm2 * c_lp2 + c_f2_om2_dm2 * s_lp2;
    const Real c_om1_lm1_d2 = c_om1_lm1 * c_d2 - s_om1_lm1 * s_d2;
    const Real s_om1_lm1_d2 = s_om1_lm1 * c_d2 + c_om1_lm1 * s_d2;
    const Real c_om1_lp1 = c_om1 * c_lp1 - s_om1 * s_lp1;
    const Real s_om1_lp1 = s_om1 * c_lp1 + c_om1 * s_lp1;
    const Real c_om1_l1_dm2 = c_om1_l1 * c_d2 + s_om1_l1 * s_d2;
    const Real s_om1_l1_dm2 = s_om1_l1 * c_d2 - c_om1_l1 * s_d2;
    const Real c_om1_lpm1 = c_om1 * c_lp1 + s_om1 * s_lp1;
    const Real s_om1_lpm1 = s_om1 * c_lp1 - c_om1 * s_lp1;
    const Real c_fm2 = c_f2;
    const Real s_fm2 = -s_f2;
    const Real s_fm2_l2 = s_fm2 * c_l2 + c_fm2 * s_l2;
    const Real c_f2_om1_lm1_d2 = c_f2_om1_lm1 * c_d2 - s_f2_om1_lm1 * s_d2;
    const Real s_f2_om1_lm1_d2 = s_f2_om1_lm1 * c_d2 + c_f2_om1_lm1 * s_d2;
    const Real c_f2_om2_l1_d2 = c_f2_om2_l1 * c_d2 - s_f2_om2_l1 * s_d2;
    const Real s_f2_om2_l1_d2 = s_f2_om2_l1 * c_d2 + c_f2_om2_l1 * s_d2;
    const Real s_l1_dm2_lp1 = s_l1_dm2 * c_lp1 + c_l1_dm2 * s_lp1;
    const Real c_f2_om2_lp1 = c_f2_om2 * c_lp1 - s_f2_om2 * s_lp1;
    const Real s_f2_om2_lp1 = s_f2_om2 * c_lp1 + c_f2_om2 * s_lp1;
    const Real c_f2_om2_lpm1 = c_f2_om2 * c_lp1 + s_f2_om2 * s_lp1;
    const Real s_f2_om2_lpm1 = s_f2_om2 * c_lp1 - c_f2_om2 * s_lp1;
    const Real c_f2_om1_d2 = c_f2_om1 * c_d2 - s_f2_om1 * s_d2;
    const Real s_f2_om1_d2 = s_f2_om1 * c_d2 + c_f2_om1 * s_d2;
    const Real c_om1_lm2 = c_om1 * c_l2 + s_om1 * s_l2;
    const Real s_om1_lm2 = s_om1 * c_l2 - c_om1 * s_l2;
    const Real c_om1_lm2_d2 = c_om1_lm2 * c_d2 - s_om1_lm2 * s_d2;
    const Real s_om1_lm2_d2 = s_om1_lm2 * c_d2 + c_om1_lm2 * s_d2;
    const Real s_l1_d2 = s_l1 * c_d2 + c_l1 * s_d2;
    const Real c_f2_om2_l2_dm2 = c_f2_om2_l2 * c_d2 + s_f2_om2_l2 * s_d2;
    const Real s_f2_om2_l2_dm2 = s_f2_om2_l2 * c_d2 - c_f2_om2_l2 * s_d2;
    const Real c_om1_d2 = c_om1 * c_d2 - s_om1 * s_d2;
    const Real s_om1_d2 = s_om1 * c_d2 + c_om1 * s_d2;
    const Real c_f2_om1_l1_dm2 = c_f2_om1_l1 * c_d2 + s_f2_om1_l1 * s_d2;
    const Real s_f2_om1_l1_dm2 = s_f2_om1_l1 * c_d2 - c_f2_om1_l1 * s_d2;
    const Real c_f2_om1_dm2_lpm1 = c_f2_om1_dm2 * c_lp1 + s_f2_om1_dm2 * s_lp1;
    const Real s_f2_om1_dm2_lpm1 = s_f2_om1_dm2 * c_lp1 - c_f2_om1_dm2 * s_lp1;
    const Real c_om1_dm2 = c_om1 * c_d2 + s_om1 * s_d2;
    const Real s_om1_dm2 = s_om1 * c_d2 - c_om1 * s_d2;
    const Real s_l1_lpm1 = s_l1 * c_lp1 - c_l1 * s_lp1;
    const Real c_f2_om1_l2 = c_f2_om1 * c_l2 - s_f2_om1 * s_l2;
    const Real s_f2_om1_l2 = s_f2_om1 * c_l2 + c_f2_om1 * s_l2;
    const Real c_om1_l2 = c_om1 * c_l2 - s_om1 * s_l2;
    const Real s_om1_l2 = s_om1 * c_l2 + c_om1 * s_l2;
    const Real c_om1_l2_dm2 = c_om1_l2 * c_d2 + s_om1_l2 * s_d2;
    const Real s_om1_l2_dm2 = s_om1_l2 * c_d2 - c_om1_l2 * s_d2;
    const Real c_f2_om1_dm2_lp1 = c_f2_om1_dm2 * c_lp1 - s_f2_om1_dm2 * s_lp1;
    const Real s_f2_om1_dm2_lp1 = s_f2_om1_dm2 * c_lp1 + c_f2_om1_dm2 * s_lp1;
    const Real c_l1_dm1 = c_l1 * c_d1 + s_l1 * s_d1;
    const Real s_l1_dm1 = s_l1 * c_d1 - c_l1 * s_d1;
    const Real c_dm2 = c_d2;
    const Real s_dm2 = -s_d2;
    const Real s_dm2_lp1 = s_dm2 * c_lp1 + c_dm2 * s_lp1;
    const Real c_fm2_l1 = c_fm2 * c_l1 - s_fm2 * s_l1;
    const Real s_fm2_l1 = s_fm2 * c_l1 + c_fm2 * s_l1;
    const Real c_f2_om2_lm2 = c_f2_om2 * c_l2 + s_f2_om2 * s_l2;
    const Real s_f2_om2_lm2 = s_f2_om2 * c_l2 - c_f2_om2 * s_l2;
    const Real s_l1_dm1_lpm1 = s_l1_dm1 * c_lp1 - c_l1_dm1 * s_lp1;
    const Real s_l1_lp1 = s_l1 * c_lp1 + c_l1 * s_lp1;
    const Real c_f2_l1 = c_f2 * c_l1 - s_f2 * s_l1;
    const Real s_f2_l1 = s_f2 * c_l1 + c_f2 * s_l1;
    const Real c_f2_om2_l1_lpm1 = c_f2_om2_l1 * c_lp1 + s_f2_om2_l1 * s_lp1;
    const Real s_f2_om2_l1_lpm1 = s_f2_om2_l1 * c_lp1 - c_f2_om2_l1 * s_lp1;
    const Real c_f2_om2_lm1_d2_lpm1 = c_f2_om2_lm1_d2 * c_lp1 + s_f2_om2_lm1_d2 * s_lp1;
    const Real s_f2_om2_lm1_d2_lpm1 = s_f2_om2_lm1_d2 * c_lp1 - c_f2_om2_lm1_d2 * s_lp1;
    const Real c_f2_om2_l3 = c_f2_om2 * c_l3 - s_f2_om2 * s_l3;
    const Real s_f2_om2_l3 = s_f2_om2 * c_l3 + c_f2_om2 * s_l3;
    const Real c_f2_om2_d2_lpm1 = c_f2_om2_d2 * c_lp1 + s_f2_om2_d2 * s_lp1;
    const Real s_f2_om2_d2_lpm1 = s_f2_om2_d2 * c_lp1 - c_f2_om2_d2 * s_lp1;
    const Real c_f2_om1_dm2_lpm2 = c_f2_om1_dm2 * c_lp2 + s_f2_om1_dm2 * s_lp2;
    const Real s_f2_om1_dm2_lpm2 = s_f2_om1_dm2 * c_lp2 - c_f2_om1_dm2 * s_lp2;
    const Real c_f2_om2_l1_lp1 = c_f2_om2_l1 * c_lp1 - s_f2_om2_l1 * s_lp1;
    const Real s_f2_om2_l1_lp1 = s_f2_om2_l1 * c_lp1 + c_f2_om2_l1 * s_lp1;
    const Real c_f2_om1_lm1_dm2 = c_f2_om1_lm1 * c_d2 + s_f2_om1_lm1 * s_d2;
    const Real s_f2_om1_lm1_dm2 = s_f2_om1_lm1 * c_d2 - c_f2_om1_lm1 * s_d2;
    const Real c_om2_l1 = c_om2 * c_l1 - s_om2 * s_l1;
    const Real s_om2_l1 = s_om2 * c_l1 + c_om2 * s_l1;
    const Real c_f2_om2_d1 = c_f2_om2 * c_d1 - s_f2_om2 * s_d1;
    const Real s_f2_om2_d1 = s_f2_om2 * c_d1 + c_f2_om2 * s_d1;
    const Real c_f2_om2_lm1_d4 = c_f2_om2_lm1 * c_d4 - s_f2_om2_lm1 * s_d4;
    const Real s_f2_om2_lm1_d4 = s_f2_om2_lm1 * c_d4 + c_f2_om2_lm1 * s_d4;
    const Real c_fm2_om1 = c_fm2 * c_om1 - s_fm2 * s_om1;
    const Real s_fm2_om1 = s_fm2 * c_om1 + c_fm2 * s_om1;
    const Real s_fm2_om1_l2 = s_fm2_om1 * c_l2 + c_fm2_om1 * s_l2;
    const Real s_l2_dm2_lp1 = s_l2_dm2 * c_lp1 + c_l2_dm2 * s_lp1;
    const Real s_fm2_om1_d2 = s_fm2_om1 * c_d2 + c_fm2_om1 * s_d2;
    const Real c_fm2_d2 = c_fm2 * c_d2 - s_fm2 * s_d2;
    const Real s_fm2_d2 = s_fm2 * c_d2 + c_fm2 * s_d2;
    const Real s_fm2_d2_lp1 = s_fm2_d2 * c_lp1 + c_fm2_d2 * s_lp1;
    const Real s_om2_lp1 = s_om2 * c_lp1 + c_om2 * s_lp1;
    const Real s_om1_lm1_d1 = s_om1_lm1 * c_d1 + c_om1_lm1 * s_d1;
    const Real s_f2_dm2_lp1 = s_f2_dm2 * c_lp1 + c_f2_dm2 * s_lp1;
    const Real c_om2_lm1 = c_om2 * c_l1 + s_om2 * s_l1;
    const Real s_om2_lm1 = s_om2 * c_l1 - c_om2 * s_l1;
    const Real s_l1_dm4 = s_l1 * c_d4 - c_l1 * s_d4;
    const Real c_f2_om2_lm2_d2 = c_f2_om2_lm2 * c_d2 - s_f2_om2_lm2 * s_d2;
    const Real s_f2_om2_lm2_d2 = s_f2_om2_lm2 * c_d2 + c_f2_om2_lm2 * s_d2;
    const Real s_l2_dm4 = s_l2 * c_d4 - c_l2 * s_d4;
    const Real c_f2_om2_l1_dm2_lp1 = c_f2_om2_l1_dm2 * c_lp1 - s_f2_om2_l1_dm2 * s_lp1;
    const Real s_f2_om2_l1_dm2_lp1 = s_f2_om2_l1_dm2 * c_lp1 + c_f2_om2_l1_dm2 * s_lp1;
    const Real c_f2_om1_l1_d2 = c_f2_om1_l1 * c_d2 - s_f2_om1_l1 * s_d2;
    const Real s_f2_om1_l1_d2 = s_f2_om1_l1 * c_d2 + c_f2_om1_l1 * s_d2;
    const Real c_f2_om2_lm2_d4 = c_f2_om2_lm2 * c_d4 - s_f2_om2_lm2 * s_d4;
    const Real s_f2_om2_lm2_d4 = s_f2_om2_lm2 * c_d4 + c_f2_om2_lm2 * s_d4;
    const Real c_f4_om2 = c_f4 * c_om2 - s_f4 * s_om2;
    const Real s_f4_om2 = s_f4 * c_om2 + c_f4 * s_om2;
    const Real s_f4_om2_lm1 = s_f4_om2 * c_l1 - c_f4_om2 * s_l1;
    const Real s_l1_dm2_lpm1 = s_l1_dm2 * c_lp1 - c_l1_dm2 * s_lp1;
    const Real c_f2_om1_l2_dm2 = c_f2_om1_l2 * c_d2 + s_f2_om1_l2 * s_d2;
    const Real s_f2_om1_l2_dm2 = s_f2_om1_l2 * c_d2 - c_f2_om1_l2 * s_d2;
    const Real s_f2_om2_l2_d2 = s_f2_om2_l2 * c_d2 + c_f2_om2_l2 * s_d2;
    const Real s_om1_l1_d2 = s_om1_l1 * c_d2 + c_om1_l1 * s_d2;
    const Real s_f4_om2_dm2 = s_f4_om2 * c_d2 - c_f4_om2 * s_d2;
    const Real s_f2_om2_l3_dm2 = s_f2_om2_l3 * c_d2 - c_f2_om2_l3 * s_d2;
    const Real s_f2_l1_dm2 = s_f2_l1 * c_d2 - c_f2_l1 * s_d2;
    const Real s_f2_om1_lp1 = s_f2_om1 * c_lp1 + c_f2_om1 * s_lp1;
    const Real s_om1_lm1_d2_lpm1 = s_om1_lm1_d2 * c_lp1 - c_om1_lm1_d2 * s_lp1;
    const Real s_f2_om2_dm1 = s_f2_om2 * c_d1 - c_f2_om2 * s_d1;
    const Real s_d2_lp1 = s_d2 * c_lp1 + c_d2 * s_lp1;
    const Real s_fm2_l1_dm2 = s_fm2_l1 * c_d2 - c_fm2_l1 * s_d2;
    const Real s_f2_om1_lpm1 = s_f2_om1 * c_lp1 - c_f2_om1 * s_lp1;
    const Real s_om1_l1_dm2_lp1 = s_om1_l1_dm2 * c_lp1 + c_om1_l1_dm2 * s_lp1;
    const Real s_fm2_l1_d2 = s_fm2_l1 * c_d2 + c_fm2_l1 * s_d2;
    const Real s_l2_d2 = s_l2 * c_d2 + c_l2 * s_d2;
    const Real s_f2_om2_d4 = s_f2_om2 * c_d4 + c_f2_om2 * s_d4;
    const Real s_d1_lp1 = s_d1 * c_lp1 + c_d1 * s_lp1;
    // The sums, term by term in the table's order.
    Real delta_psi{};  // +0.0 in every lane
    Real delta_epsilon{};
    delta_psi += (((-174.2 * t + -171996.0) / 36000000) * PI / 180) * s_om1;  // row 1
    delta_epsilon += (((8.9 * t + 92025.0) / 36000000) * PI / 180) * c_om1;  // row 1
    delta_psi += (((-1.6 * t + -13187.0) / 36000000) * PI / 180) * s_f2_om2_dm2;  // row 2
    delta_epsilon += (((-3.1 * t + 5736.0) / 36000000) * PI / 180) * c_f2_om2_dm2;  // row 2
    delta_psi += (((-0.2 * t + -2274.0) / 36000000) * PI / 180) * s_f2_om2;  // row 3
    delta_epsilon += (((-0.5 * t + 977.0) / 36000000) * PI / 180) * c_f2_om2;  // row 3
    delta_psi += (((0.2 * t + 2062.0) / 36000000) * PI / 180) * s_om2;  // row 4
    delta_epsilon += (((0.5 * t + -895.0) / 36000000) * PI / 180) * c_om2;  // row 4
    delta_psi += (((-3.4 * t + 1426.0) / 36000000) * PI / 180) * s_lp1;  // row 5
    delta_epsilon += (((-0.1 * t + 54.0) / 36000000) * PI / 180) * c_lp1;  // row 5
    delta_psi += (((0.1 * t + 712.0) / 36000000) * PI / 180) * s_l1;  // row 6
    { constexpr double a = (-7.0 / 36000000) * PI / 180;  // row 6
      delta_epsilon += a * c_l1; }
    delta_psi += (((1.2 * t + -517.0) / 36000000) * PI / 180) * s_f2_om2_dm2_lp1;  // row 7
    delta_epsilon += (((-0.6 * t + 224.0) / 36000000) * PI / 180) * c_f2_om2_dm2_lp1;  // row 7
    delta_psi += (((-0.4 * t + -386.0) / 36000000) * PI / 180) * s_f2_om1;  // row 8
    { constexpr double a = (200.0 / 36000000) * PI / 180;  // row 8
      delta_epsilon += a * c_f2_om1; }
    { constexpr double a = (-301.0 / 36000000) * PI / 180;  // row 9
      delta_psi += a * s_f2_om2_l1; }
    delta_epsilon += (((-0.1 * t + 129.0) / 36000000) * PI / 180) * c_f2_om2_l1;  // row 9
    delta_psi += (((-0.5 * t + 217.0) / 36000000) * PI / 180) * s_f2_om2_dm2_lpm1;  // row 10
    delta_epsilon += (((0.3 * t + -95.0) / 36000000) * PI / 180) * c_f2_om2_dm2_lpm1;  // row 10
    { constexpr double a = (-158.0 / 36000000) * PI / 180;  // row 11
      delta_psi += a * s_l1_dm2; }
    { constexpr double a = (-1.0 / 36000000) * PI / 180;  // row 11
      delta_epsilon += a * c_l1_dm2; }
    delta_psi += (((0.1 * t + 129.0) / 36000000) * PI / 180) * s_f2_om1_dm2;  // row 12
    { constexpr double a = (-70.0 / 36000000) * PI / 180;  // row 12
      delta_epsilon += a * c_f2_om1_dm2; }
    { constexpr double a = (123.0 / 36000000) * PI / 180;  // row 13
      delta_psi += a * s_f2_om2_lm1; }
    { constexpr double a = (-53.0 / 36000000) * PI / 180;  // row 13
      delta_epsilon += a * c_f2_om2_lm1; }
    { constexpr double a = (63.0 / 36000000) * PI / 180;  // row 14
      delta_psi += a * s_d2; }
    { constexpr double a = (-2.0 / 36000000) * PI / 180;  // row 14
      delta_epsilon += a * c_d2; }
    delta_psi += (((0.1 * t + 63.0) / 36000000) * PI / 180) * s_om1_l1;  // row 15
    { constexpr double a = (-33.0 / 36000000) * PI / 180;  // row 15
      delta_epsilon += a * c_om1_l1; }
    { constexpr double a = (-59.0 / 36000000) * PI / 180;  // row 16
      delta_psi += a * s_f2_om2_lm1_d2; }
    { constexpr double a = (26.0 / 36000000) * PI / 180;  // row 16
      delta_epsilon += a * c_f2_om2_lm1_d2; }
    delta_psi += (((-0.1 * t + -58.0) / 36000000) * PI / 180) * s_om1_lm1;  // row 17
    { constexpr double a = (32.0 / 36000000) * PI / 180;  // row 17
      delta_epsilon += a * c_om1_lm1; }
    { constexpr double a = (-51.0 / 36000000) * PI / 180;  // row 18
      delta_psi += a * s_f2_om1_l1; }
    { constexpr double a = (27.0 / 36000000) * PI / 180;  // row 18
      delta_epsilon += a * c_f2_om1_l1; }
    { constexpr double a = (48.0 / 36000000) * PI / 180;  // row 19
      delta_psi += a * s_l2_dm2; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 19
      delta_epsilon += a * c_l2_dm2; }
    { constexpr double a = (46.0 / 36000000) * PI / 180;  // row 20
      delta_psi += a * s_f2_om1_lm2; }
    { constexpr double a = (-24.0 / 36000000) * PI / 180;  // row 20
      delta_epsilon += a * c_f2_om1_lm2; }
    { constexpr double a = (-38.0 / 36000000) * PI / 180;  // row 21
      delta_psi += a * s_f2_om2_d2; }
    { constexpr double a = (16.0 / 36000000) * PI / 180;  // row 21
      delta_epsilon += a * c_f2_om2_d2; }
    { constexpr double a = (-31.0 / 36000000) * PI / 180;  // row 22
      delta_psi += a * s_f2_om2_l2; }
    { constexpr double a = (13.0 / 36000000) * PI / 180;  // row 22
      delta_epsilon += a * c_f2_om2_l2; }
    { constexpr double a = (29.0 / 36000000) * PI / 180;  // row 23
      delta_psi += a * s_l2; }
    { constexpr double a = (-1.0 / 36000000) * PI / 180;  // row 23
      delta_epsilon += a * c_l2; }
    { constexpr double a = (29.0 / 36000000) * PI / 180;  // row 24
      delta_psi += a * s_f2_om2_l1_dm2; }
    { constexpr double a = (-12.0 / 36000000) * PI / 180;  // row 24
      delta_epsilon += a * c_f2_om2_l1_dm2; }
    { constexpr double a = (26.0 / 36000000) * PI / 180;  // row 25
      delta_psi += a * s_f2; }
    { constexpr double a = (-1.0 / 36000000) * PI / 180;  // row 25
      delta_epsilon += a * c_f2; }
    { constexpr double a = (-22.0 / 36000000) * PI / 180;  // row 26
      delta_psi += a * s_f2_dm2; }
    { constexpr double a = (21.0 / 36000000) * PI / 180;  // row 27
      delta_psi += a * s_f2_om1_lm1; }
    { constexpr double a = (-10.0 / 36000000) * PI / 180;  // row 27
      delta_epsilon += a * c_f2_om1_lm1; }
    delta_psi += (((-0.1 * t + 17.0) / 36000000) * PI / 180) * s_lp2;  // row 28
    delta_psi += (((0.1 * t + -16.0) / 36000000) * PI / 180) * s_f2_om2_dm2_lp2;  // row 29
    { constexpr double a = (7.0 / 36000000) * PI / 180;  // row 29
      delta_epsilon += a * c_f2_om2_dm2_lp2; }
    { constexpr double a = (16.0 / 36000000) * PI / 180;  // row 30
      delta_psi += a * s_om1_lm1_d2; }
    { constexpr double a = (-8.0 / 36000000) * PI / 180;  // row 30
      delta_epsilon += a * c_om1_lm1_d2; }
    { constexpr double a = (-15.0 / 36000000) * PI / 180;  // row 31
      delta_psi += a * s_om1_lp1; }
    { constexpr double a = (9.0 / 36000000) * PI / 180;  // row 31
      delta_epsilon += a * c_om1_lp1; }
    { constexpr double a = (-13.0 / 36000000) * PI / 180;  // row 32
      delta_psi += a * s_om1_l1_dm2; }
    { constexpr double a = (7.0 / 36000000) * PI / 180;  // row 32
      delta_epsilon += a * c_om1_l1_dm2; }
    { constexpr double a = (-12.0 / 36000000) * PI / 180;  // row 33
      delta_psi += a * s_om1_lpm1; }
    { constexpr double a = (6.0 / 36000000) * PI / 180;  // row 33
      delta_epsilon += a * c_om1_lpm1; }
    { constexpr double a = (11.0 / 36000000) * PI / 180;  // row 34
      delta_psi += a * s_fm2_l2; }
    { constexpr double a = (-10.0 / 36000000) * PI / 180;  // row 35
      delta_psi += a * s_f2_om1_lm1_d2; }
    { constexpr double a = (5.0 / 36000000) * PI / 180;  // row 35
      delta_epsilon += a * c_f2_om1_lm1_d2; }
    { constexpr double a = (-8.0 / 36000000) * PI / 180;  // row 36
      delta_psi += a * s_f2_om2_l1_d2; }
    { constexpr double a = (3.0 / 36000000) * PI / 180;  // row 36
      delta_epsilon += a * c_f2_om2_l1_d2; }
    { constexpr double a = (-7.0 / 36000000) * PI / 180;  // row 37
      delta_psi += a * s_l1_dm2_lp1; }
    { constexpr double a = (7.0 / 36000000) * PI / 180;  // row 38
      delta_psi += a * s_f2_om2_lp1; }
    { constexpr double a = (-3.0 / 36000000) * PI / 180;  // row 38
      delta_epsilon += a * c_f2_om2_lp1; }
    { constexpr double a = (-7.0 / 36000000) * PI / 180;  // row 39
      delta_psi += a * s_f2_om2_lpm1; }
    { constexpr double a = (3.0 / 36000000) * PI / 180;  // row 39
      delta_epsilon += a * c_f2_om2_lpm1; }
    { constexpr double a = (-7.0 / 36000000) * PI / 180;  // row 40
      delta_psi += a * s_f2_om1_d2; }
    { constexpr double a = (3.0 / 36000000) * PI / 180;  // row 40
      delta_epsilon += a * c_f2_om1_d2; }
    { constexpr double a = (-6.0 / 36000000) * PI / 180;  // row 41
      delta_psi += a * s_om1_lm2_d2; }
    { constexpr double a = (3.0 / 36000000) * PI / 180;  // row 41
      delta_epsilon += a * c_om1_lm2_d2; }
    { constexpr double a = (6.0 / 36000000) * PI / 180;  // row 42
      delta_psi += a * s_l1_d2; }
    { constexpr double a = (6.0 / 36000000) * PI / 180;  // row 43
      delta_psi += a * s_f2_om2_l2_dm2; }
    { constexpr double a = (-3.0 / 36000000) * PI / 180;  // row 43
      delta_epsilon += a * c_f2_om2_l2_dm2; }
    { constexpr double a = (-6.0 / 36000000) * PI / 180;  // row 44
      delta_psi += a * s_om1_d2; }
    { constexpr double a = (3.0 / 36000000) * PI / 180;  // row 44
      delta_epsilon += a * c_om1_d2; }
    { constexpr double a = (6.0 / 36000000) * PI / 180;  // row 45
      delta_psi += a * s_f2_om1_l1_dm2; }
    { constexpr double a = (-3.0 / 36000000) * PI / 180;  // row 45
      delta_epsilon += a * c_f2_om1_l1_dm2; }
    { constexpr double a = (-5.0 / 36000000) * PI / 180;  // row 46
      delta_psi += a * s_f2_om1_dm2_lpm1; }
    { constexpr double a = (3.0 / 36000000) * PI / 180;  // row 46
      delta_epsilon += a * c_f2_om1_dm2_lpm1; }
    { constexpr double a = (-5.0 / 36000000) * PI / 180;  // row 47
      delta_psi += a * s_om1_dm2; }
    { constexpr double a = (3.0 / 36000000) * PI / 180;  // row 47
      delta_epsilon += a * c_om1_dm2; }
    { constexpr double a = (5.0 / 36000000) * PI / 180;  // row 48
      delta_psi += a * s_l1_lpm1; }
    { constexpr double a = (-5.0 / 36000000) * PI / 180;  // row 49
      delta_psi += a * s_f2_om1_l2; }
    { constexpr double a = (3.0 / 36000000) * PI / 180;  // row 49
      delta_epsilon += a * c_f2_om1_l2; }
    { constexpr double a = (4.0 / 36000000) * PI / 180;  // row 50
      delta_psi += a * s_om1_l2_dm2; }
    { constexpr double a = (-2.0 / 36000000) * PI / 180;  // row 50
      delta_epsilon += a * c_om1_l2_dm2; }
    { constexpr double a = (4.0 / 36000000) * PI / 180;  // row 51
      delta_psi += a * s_f2_om1_dm2_lp1; }
    { constexpr double a = (-2.0 / 36000000) * PI / 180;  // row 51
      delta_epsilon += a * c_f2_om1_dm2_lp1; }
    { constexpr double a = (-4.0 / 36000000) * PI / 180;  // row 52
      delta_psi += a * s_l1_dm1; }
    { constexpr double a = (-4.0 / 36000000) * PI / 180;  // row 53
      delta_psi += a * s_dm2_lp1; }
    { constexpr double a = (4.0 / 36000000) * PI / 180;  // row 54
      delta_psi += a * s_fm2_l1; }
    { constexpr double a = (-4.0 / 36000000) * PI / 180;  // row 55
      delta_psi += a * s_d1; }
    { constexpr double a = (-3.0 / 36000000) * PI / 180;  // row 56
      delta_psi += a * s_f2_om2_lm2; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 56
      delta_epsilon += a * c_f2_om2_lm2; }
    { constexpr double a = (-3.0 / 36000000) * PI / 180;  // row 57
      delta_psi += a * s_l1_dm1_lpm1; }
    { constexpr double a = (-3.0 / 36000000) * PI / 180;  // row 58
      delta_psi += a * s_l1_lp1; }
    { constexpr double a = (3.0 / 36000000) * PI / 180;  // row 59
      delta_psi += a * s_f2_l1; }
    { constexpr double a = (-3.0 / 36000000) * PI / 180;  // row 60
      delta_psi += a * s_f2_om2_l1_lpm1; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 60
      delta_epsilon += a * c_f2_om2_l1_lpm1; }
    { constexpr double a = (-3.0 / 36000000) * PI / 180;  // row 61
      delta_psi += a * s_f2_om2_lm1_d2_lpm1; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 61
      delta_epsilon += a * c_f2_om2_lm1_d2_lpm1; }
    { constexpr double a = (-3.0 / 36000000) * PI / 180;  // row 62
      delta_psi += a * s_f2_om2_l3; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 62
      delta_epsilon += a * c_f2_om2_l3; }
    { constexpr double a = (-3.0 / 36000000) * PI / 180;  // row 63
      delta_psi += a * s_f2_om2_d2_lpm1; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 63
      delta_epsilon += a * c_f2_om2_d2_lpm1; }
    { constexpr double a = (-2.0 / 36000000) * PI / 180;  // row 64
      delta_psi += a * s_f2_om1_dm2_lpm2; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 64
      delta_epsilon += a * c_f2_om1_dm2_lpm2; }
    { constexpr double a = (-2.0 / 36000000) * PI / 180;  // row 65
      delta_psi += a * s_om1_lm2; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 65
      delta_epsilon += a * c_om1_lm2; }
    { constexpr double a = (2.0 / 36000000) * PI / 180;  // row 66
      delta_psi += a * s_f2_om2_l1_lp1; }
    { constexpr double a = (-1.0 / 36000000) * PI / 180;  // row 66
      delta_epsilon += a * c_f2_om2_l1_lp1; }
    { constexpr double a = (-2.0 / 36000000) * PI / 180;  // row 67
      delta_psi += a * s_f2_om1_lm1_dm2; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 67
      delta_epsilon += a * c_f2_om1_lm1_dm2; }
    { constexpr double a = (2.0 / 36000000) * PI / 180;  // row 68
      delta_psi += a * s_om1_l2; }
    { constexpr double a = (-1.0 / 36000000) * PI / 180;  // row 68
      delta_epsilon += a * c_om1_l2; }
    { constexpr double a = (-2.0 / 36000000) * PI / 180;  // row 69
      delta_psi += a * s_om2_l1; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 69
      delta_epsilon += a * c_om2_l1; }
    { constexpr double a = (2.0 / 36000000) * PI / 180;  // row 70
      delta_psi += a * s_l3; }
    { constexpr double a = (2.0 / 36000000) * PI / 180;  // row 71
      delta_psi += a * s_f2_om2_d1; }
    { constexpr double a = (-1.0 / 36000000) * PI / 180;  // row 71
      delta_epsilon += a * c_f2_om2_d1; }
    { constexpr double a = (-2.0 / 36000000) * PI / 180;  // row 72
      delta_psi += a * s_f2_om2_lm1_d4; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 72
      delta_epsilon += a * c_f2_om2_lm1_d4; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 73
      delta_psi += a * s_fm2_om1_l2; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 74
      delta_psi += a * s_l2_dm2_lp1; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 75
      delta_psi += a * s_fm2_om1_d2; }
    { constexpr double a = (-1.0 / 36000000) * PI / 180;  // row 76
      delta_psi += a * s_fm2_d2_lp1; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 77
      delta_psi += a * s_om2_lp1; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 78
      delta_psi += a * s_om1_lm1_d1; }
    { constexpr double a = (-1.0 / 36000000) * PI / 180;  // row 79
      delta_psi += a * s_f2_dm2_lp1; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 80
      delta_psi += a * s_om2_lm1; }
    { constexpr double a = (-1.0 / 36000000) * PI / 180;  // row 80
      delta_epsilon += a * c_om2_lm1; }
    { constexpr double a = (-1.0 / 36000000) * PI / 180;  // row 81
      delta_psi += a * s_l1_dm4; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 82
      delta_psi += a * s_f2_om2_lm2_d2; }
    { constexpr double a = (-1.0 / 36000000) * PI / 180;  // row 82
      delta_epsilon += a * c_f2_om2_lm2_d2; }
    { constexpr double a = (-1.0 / 36000000) * PI / 180;  // row 83
      delta_psi += a * s_l2_dm4; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 84
      delta_psi += a * s_f2_om2_l1_dm2_lp1; }
    { constexpr double a = (-1.0 / 36000000) * PI / 180;  // row 84
      delta_epsilon += a * c_f2_om2_l1_dm2_lp1; }
    { constexpr double a = (-1.0 / 36000000) * PI / 180;  // row 85
      delta_psi += a * s_f2_om1_l1_d2; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 85
      delta_epsilon += a * c_f2_om1_l1_d2; }
    { constexpr double a = (-1.0 / 36000000) * PI / 180;  // row 86
      delta_psi += a * s_f2_om2_lm2_d4; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 86
      delta_epsilon += a * c_f2_om2_lm2_d4; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 87
      delta_psi += a * s_f4_om2_lm1; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 88
      delta_psi += a * s_l1_dm2_lpm1; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 89
      delta_psi += a * s_f2_om1_l2_dm2; }
    { constexpr double a = (-1.0 / 36000000) * PI / 180;  // row 89
      delta_epsilon += a * c_f2_om1_l2_dm2; }
    { constexpr double a = (-1.0 / 36000000) * PI / 180;  // row 90
      delta_psi += a * s_f2_om2_l2_d2; }
    { constexpr double a = (-1.0 / 36000000) * PI / 180;  // row 91
      delta_psi += a * s_om1_l1_d2; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 92
      delta_psi += a * s_f4_om2_dm2; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 93
      delta_psi += a * s_f2_om2_l3_dm2; }
    { constexpr double a = (-1.0 / 36000000) * PI / 180;  // row 94
      delta_psi += a * s_f2_l1_dm2; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 95
      delta_psi += a * s_f2_om1_lp1; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 96
      delta_psi += a * s_om1_lm1_d2_lpm1; }
    { constexpr double a = (-1.0 / 36000000) * PI / 180;  // row 97
      delta_psi += a * s_fm2_om1; }
    { constexpr double a = (-1.0 / 36000000) * PI / 180;  // row 98
      delta_psi += a * s_f2_om2_dm1; }
    { constexpr double a = (-1.0 / 36000000) * PI / 180;  // row 99
      delta_psi += a * s_d2_lp1; }
    { constexpr double a = (-1.0 / 36000000) * PI / 180;  // row 100
      delta_psi += a * s_fm2_l1_dm2; }
    { constexpr double a = (-1.0 / 36000000) * PI / 180;  // row 101
      delta_psi += a * s_f2_om1_lpm1; }
    { constexpr double a = (-1.0 / 36000000) * PI / 180;  // row 102
      delta_psi += a * s_om1_l1_dm2_lp1; }
    { constexpr double a = (-1.0 / 36000000) * PI / 180;  // row 103
      delta_psi += a * s_fm2_l1_d2; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 104
      delta_psi += a * s_l2_d2; }
    { constexpr double a = (-1.0 / 36000000) * PI / 180;  // row 105
      delta_psi += a * s_f2_om2_d4; }
    { constexpr double a = (1.0 / 36000000) * PI / 180;  // row 106
      delta_psi += a * s_d1_lp1; }
    return {delta_psi, delta_epsilon};
}

}  // namespace epochra

#endif  // EPOCHRA_DATA_NUTATION_IAU1980_SERIES_HPP
