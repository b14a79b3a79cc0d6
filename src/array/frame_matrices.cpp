#include "array/frame_matrices.hpp"

#include <algorithm>
#include <cstring>

#include <Eigen/Core>

#include "array/instant_columns.hpp"
#include "time/date_time.hpp"
#include "time/setup_steps.hpp"

namespace epochra {

namespace {

constexpr const char* NAMES[FRAME_COUNT] = {"j2000", "mod", "tod", "teme", "gtod", "itrf"};

// The step from frame s to frame s + 1, as a DateTime method.  (A switch,
// not a table of member-function pointers: calls through such a table
// crashed under GCC 12's sanitizers.)
Eigen::Matrix3d step(const DateTime& d, int s) {
    switch (s) {
        case 0: return d.j2000_to_mod();
        case 1: return d.mod_to_tod();
        case 2: return d.tod_to_teme();
        case 3: return d.teme_to_gtod();
        default: return d.gtod_to_itrf();
    }
}

// From frame a to frame b >= a along the chain.
Eigen::Matrix3d forward(const DateTime& d, int a, int b) {
    if (a == b) return Eigen::Matrix3d::Identity();
    if (a == 0 && b == FRAME_COUNT - 1) return d.itrf_to_j2000().transpose();
    // ((S[b-1] S[b-2]) ...) S[a], from the left.
    Eigen::Matrix3d m = step(d, b - 1);
    for (int s = b - 2; s >= a; --s) m = (m * step(d, s)).eval();
    return m;
}

Eigen::Matrix3d between(const DateTime& d, int from, int to) {
    if (from == 0 && to == FRAME_COUNT - 1) return d.itrf_to_j2000().transpose();
    if (from == FRAME_COUNT - 1 && to == 0) return d.itrf_to_j2000();
    if (from <= to) return forward(d, from, to);
    return forward(d, to, from).transpose();
}

void store_row_major(const Eigen::Matrix3d& m, double* out) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) out[3 * r + c] = m(r, c);
    }
}

}  // namespace

const char* frame_name(Frame f) { return NAMES[static_cast<int>(f)]; }

bool frame_from_name(const char* name, Frame& frame) {
    for (int k = 0; k < FRAME_COUNT; ++k) {
        if (std::strcmp(name, NAMES[k]) == 0) {
            frame = static_cast<Frame>(k);
            return true;
        }
    }
    return false;
}

FrameInputs frame_inputs(Frame from, Frame to) {
    const int a = std::min(static_cast<int>(from), static_cast<int>(to));
    const int b = std::max(static_cast<int>(from), static_cast<int>(to));
    // Step s (frame s to s + 1) is used when a <= s < b.  Steps 0-2 (P, N, E)
    // read the TT date, 3 (G) gmst and 4 (W) the pole.
    return {a < 3 && b > a, a <= 3 && b > 3, b == FRAME_COUNT - 1 && a < b};
}

void fill_frame_matrices(Frame from, Frame to, const double* jd_tt, const double* gmst,
                         const double* px, const double* py, std::size_t count, double* out) {
    const FrameInputs inputs = frame_inputs(from, to);
    const int a = static_cast<int>(from), b = static_cast<int>(to);
    constexpr std::size_t GROUP = 256;
    NutationOfDate nutation[GROUP];
    // The record holds what the methods of the pair read; the rest stay 0.
    DateTime record(DateTime::FieldsOnly{}, 0, 0, 0, 0, 0, 0, 0);
    for (std::size_t first = 0; first < count; first += GROUP) {
        const std::size_t n = std::min(GROUP, count - first);
        if (inputs.jd_tt) nutation_of_dates(jd_tt + first, n, nutation);
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = first + k;
            if (inputs.jd_tt) {
                record.centuries_tt = nutation[k].centuries_tt;
                record.mean_obliquity = nutation[k].mean_obliquity;
                record.delta_psi = nutation[k].delta_psi;
                record.delta_epsilon = nutation[k].delta_epsilon;
            }
            if (inputs.gmst) record.gmst = gmst[i];
            if (inputs.pole) {
                record.px = px[i];
                record.py = py[i];
            }
            store_row_major(between(record, a, b), out + 9 * i);
        }
    }
}

}  // namespace epochra
