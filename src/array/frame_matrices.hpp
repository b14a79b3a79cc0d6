#ifndef EPOCHRA_ARRAY_FRAME_MATRICES_HPP
#define EPOCHRA_ARRAY_FRAME_MATRICES_HPP

// The rotation matrices between any two frames (frames/frame_graph.hpp) for
// many instants, from the columns of the quantities they are built from,
// written as row-major 3 x 3 blocks into a caller's buffer.  The matrices are
// those of the DateTime methods (frames/frame_chain.cpp), called on records
// that hold the same bits setup() would give them, and formed along the path
// between the frames as frame_graph.hpp says; on the classical chain
//
//   J2000 -P-> MOD -N-> TOD -E-> TEME -G-> GTOD -W-> ITRF
//
// - one step forwards (j2000 -> mod, ..., gtod -> itrf) and itrf -> j2000 are
//   the DateTime methods themselves;
// - j2000 -> itrf is the transpose of itrf -> j2000 (a transpose is exact);
// - any other forward pair is the product of the steps between, formed from
//   the left as the methods form theirs, e.g. teme -> itrf = W G and
//   mod -> gtod = (G E) N;
// - every backward pair is the transpose of its forward pair (the inverse of
//   a rotation); a frame to itself is the identity.
//
// A call fills any number of instants, so a caller can work chunk by chunk
// through a small buffer.

#include <cstddef>

#include "array/frame_columns.hpp"
#include "frames/frame_graph.hpp"

namespace epochra {

// The matrices of count instants, from the columns frame_inputs(from, to)
// names.  out receives 9 * count doubles.
void fill_frame_matrices(Frame from, Frame to, const FrameColumns& columns, std::size_t count,
                         double* out);

}  // namespace epochra

#endif  // EPOCHRA_ARRAY_FRAME_MATRICES_HPP
