/*
 * Forms the rotation of a frame pair once, then evaluates it on each instant's record.
 */
#include "array/frame_matrices.hpp"

namespace epochra {

namespace {

// Copies by index because Eigen's default storage is column-major; m(1, 0) goes to out[3].
void store_row_major(const Eigen::Matrix3d& m, double* out) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) out[3 * r + c] = m(r, c);
    }
}

}  // namespace

void fill_frame_matrices(Frame from, Frame to, const FrameColumns& columns, std::size_t count,
                         double* out) {
    const PairRotation pair(from, to);
    for_each_frame_record(columns, pair.reads(), count, [&](std::size_t i, const FrameRecord& r) {
        store_row_major(pair(r), out + 9 * i);
    });
}

}  // namespace epochra
