#include "array/frame_states.hpp"

#include <algorithm>

namespace epochra {

namespace {

constexpr int TEME = static_cast<int>(Frame::teme);
constexpr int GTOD = static_cast<int>(Frame::gtod);

// Instants whose matrices are built at a time: three sets of 256 fit in L1/L2
// comfortably and amortise the nutation lanes.
constexpr std::size_t GROUP = 256;

// x <- m x for a row-major 3 x 3 block m.
inline void rotate(const double* m, double* x) {
    const double a = x[0], b = x[1], c = x[2];
    x[0] = m[0] * a + m[1] * b + m[2] * c;
    x[1] = m[3] * a + m[4] * b + m[5] * c;
    x[2] = m[6] * a + m[7] * b + m[8] * c;
}

// out <- m x.
inline void rotated(const double* m, const double* x, double* out) {
    out[0] = m[0] * x[0] + m[1] * x[1] + m[2] * x[2];
    out[1] = m[3] * x[0] + m[4] * x[1] + m[5] * x[2];
    out[2] = m[6] * x[0] + m[7] * x[1] + m[8] * x[2];
}

FrameInputs either(const FrameInputs& a, const FrameInputs& b) {
    return {a.jd_tt || b.jd_tt, a.gmst || b.gmst, a.pole || b.pole};
}

}  // namespace

bool crosses_earth_rotation(Frame from, Frame to) {
    const int a = static_cast<int>(from), b = static_cast<int>(to);
    return std::min(a, b) <= TEME && std::max(a, b) >= GTOD;
}

FrameInputs state_inputs(Frame from, Frame to, bool with_velocity) {
    const FrameInputs position = frame_inputs(from, to);
    if (!with_velocity || !crosses_earth_rotation(from, to)) return position;
    return either(position, either(frame_inputs(from, Frame::gtod), frame_inputs(Frame::gtod, to)));
}

void transform_states(Frame from, Frame to, const double* jd_tt, const double* gmst,
                      const double* px, const double* py, std::size_t count, double* r, double* v) {
    const bool earth_term = v != nullptr && crosses_earth_rotation(from, to);
    // The Earth-rotation term is added in GTOD going up the chain and taken
    // out there coming down.
    const double omega = static_cast<int>(from) <= TEME ? -EARTH_ROTATION_RATE
                                                        : EARTH_ROTATION_RATE;
    double whole[9 * GROUP];
    double to_gtod[9 * GROUP];
    double from_gtod[9 * GROUP];
    for (std::size_t first = 0; first < count; first += GROUP) {
        const std::size_t n = std::min(GROUP, count - first);
        auto at = [first](const double* column) { return column ? column + first : nullptr; };
        fill_frame_matrices(from, to, at(jd_tt), at(gmst), at(px), at(py), n, whole);
        if (earth_term) {
            fill_frame_matrices(from, Frame::gtod, at(jd_tt), at(gmst), at(px), at(py), n, to_gtod);
            fill_frame_matrices(Frame::gtod, to, at(jd_tt), at(gmst), at(px), at(py), n, from_gtod);
        }
        for (std::size_t k = 0; k < n; ++k) {
            double* position = r + 3 * (first + k);
            if (earth_term) {
                double* velocity = v + 3 * (first + k);
                double r_gtod[3], v_gtod[3];
                rotated(to_gtod + 9 * k, position, r_gtod);
                rotated(to_gtod + 9 * k, velocity, v_gtod);
                // omega x r with omega = (0, 0, omega).
                v_gtod[0] -= omega * r_gtod[1];
                v_gtod[1] += omega * r_gtod[0];
                rotated(from_gtod + 9 * k, v_gtod, velocity);
            } else if (v != nullptr) {
                rotate(whole + 9 * k, v + 3 * (first + k));
            }
            rotate(whole + 9 * k, position);
        }
    }
}

}  // namespace epochra
