#ifndef EPOCHRA_ARRAY_FRAME_STATES_HPP
#define EPOCHRA_ARRAY_FRAME_STATES_HPP

// Positions and velocities carried from one frame to another, in place, for
// many instants, without an array of matrices: each instant's matrices are
// built (frames/frame_graph.hpp), applied and thrown away.
//
// A position is rotated by the matrix of the pair, the same matrix that
// fill_frame_matrices gives, so r alone and r with v give the same positions.
//
// A velocity is rotated too, and where the path crosses an edge that turns
// at a rate (on the classical chain TEME -> GTOD, whose frame turns with the
// Earth about their common z axis at the rate omega) it also takes the
// velocity of that turning.  Differentiating r_GTOD = G(t) r_TEME gives
//
//   v_GTOD = G v_TEME - omega x r_GTOD,      and back    v_TEME = G^T (v_GTOD + omega x r_GTOD).
//
// So the state is carried to the frame the edge turns into (GTOD), the term
// is added there, and the velocity is carried on: by the matrices of the pairs
// from -> GTOD and GTOD -> to, with one such stop for each turning edge on the
// path.  Edges without a rate (precession, nutation, polar motion) are taken
// as constant over the instant.

#include <cstddef>

#include "array/frame_columns.hpp"
#include "frames/frame_graph.hpp"

namespace epochra {

// Carries count positions r (x, y, z of each instant, one after another) and,
// when v is not null, count velocities in the unit of r per second, from frame
// `from` to frame `to` in place.  The columns are those frame_inputs(from, to)
// names.  Non-finite coordinates give non-finite results and nothing else.
void transform_states(Frame from, Frame to, const FrameColumns& columns, std::size_t count,
                      double* r, double* v);

}  // namespace epochra

#endif  // EPOCHRA_ARRAY_FRAME_STATES_HPP
