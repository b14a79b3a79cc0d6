#ifndef EPOCHRA_ARRAY_FRAME_STATES_HPP
#define EPOCHRA_ARRAY_FRAME_STATES_HPP

// Positions and velocities carried from one frame of the chain to another,
// in place, for many instants, without an array of matrices: the matrices of
// a small group of instants at a time are built (array/frame_matrices.hpp),
// applied and thrown away.
//
// A position is rotated by the matrix of the pair, the same matrix that
// fill_frame_matrices gives, so r alone and r with v give the same positions.
//
// A velocity is rotated too, and where the path crosses between TEME and
// GTOD it also takes the velocity of the frames turning with the Earth.
// GTOD turns against TEME about their common z axis at the rate omega, so
// differentiating r_GTOD = G(t) r_TEME gives
//
//   v_GTOD = G v_TEME - omega x r_GTOD,      and back    v_TEME = G^T (v_GTOD + omega x r_GTOD).
//
// The rotations J2000 -> TEME (precession, nutation) and GTOD -> ITRF (polar
// motion) are taken as constant over the instant: their rates are below
// 1e-11 rad/s, a few 1e-5 m/s at 7000 km.

#include <cstddef>

#include "array/frame_matrices.hpp"

namespace epochra {

// The Earth's rotation rate in rad/s: the rate of the Earth rotation angle per
// second of UT1, 2 pi * 1.00273781191135448 / 86400, as used for TEME <-> ITRF
// velocities by Vallado et al. (2006), AIAA 2006-6753.  (GMST's rate, IAU
// 1982, is 7.2921158553e-5 rad/s, 7.1e-12 rad/s more.)
inline constexpr double EARTH_ROTATION_RATE = 7.292115146706979e-5;

// Whether the path between the two frames crosses from TEME or a frame before
// it to GTOD or ITRF, or back: then a velocity takes the Earth-rotation term.
bool crosses_earth_rotation(Frame from, Frame to);

// Carries count positions r (x, y, z of each instant, one after another) and,
// when v is not null, count velocities in the unit of r per second, from frame
// `from` to frame `to` in place.  The columns are those fill_frame_matrices
// reads for the pair, and for a velocity across the Earth rotation also those
// of `from` -> GTOD and GTOD -> `to`; each points at the first of the count
// instants.  Non-finite coordinates give non-finite results and nothing else.
void transform_states(Frame from, Frame to, const double* jd_tt, const double* gmst,
                      const double* px, const double* py, std::size_t count, double* r, double* v);

// The columns transform_states reads for the pair, with or without velocities.
FrameInputs state_inputs(Frame from, Frame to, bool with_velocity);

}  // namespace epochra

#endif  // EPOCHRA_ARRAY_FRAME_STATES_HPP
