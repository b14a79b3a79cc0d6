#ifndef EPOCHRA_TOOLS_MODERN_VALUES_HPP
#define EPOCHRA_TOOLS_MODERN_VALUES_HPP

// Every value of the IAU 2006/2000A chain for many instants, in one fixed
// order, formed by the core's column code as epochra_numpy forms them: the
// model's seven quantities (X, Y, s from the full series, the Earth rotation
// angle, s', the celestial pole offsets), X, Y and s interpolated between the
// half-day nodes, then three GCRS -> ITRS matrices row by row: with the
// pole offsets, without them, and with them on the interpolated X, Y, s.
// Shared by tools/dump_instants.cpp, which writes them, and the C++ test of
// the pinned values, which checks them.
//
// The inputs each instant takes from the daily tables (TAI - UTC, UT1 - UTC,
// the pole) are a DateTime's, whose bits the columns hold too.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "array/cip_interpolation.hpp"
#include "array/frame_matrices.hpp"
#include "array/instant_columns.hpp"
#include "array/model_columns.hpp"
#include "frames/frame_graph.hpp"
#include "time/date_time.hpp"

namespace epochra::tools {

inline constexpr int MODERN_SCALAR_COUNT = MODEL_QUANTITY_COUNT + 3;
inline constexpr int MODERN_MATRIX_COUNT = 3;
inline constexpr int MODERN_VALUE_COUNT = MODERN_SCALAR_COUNT + 9 * MODERN_MATRIX_COUNT;

inline constexpr const char* MODERN_VALUE_NAMES[MODERN_SCALAR_COUNT + MODERN_MATRIX_COUNT] = {
    "cip_x",         "cip_y",         "cio_s",         "era",
    "tio_s",         "dx",            "dy",            "cip_x_interpolated",
    "cip_y_interpolated", "cio_s_interpolated", "gcrs_to_itrs", "gcrs_to_itrs_without_offsets",
    "gcrs_to_itrs_interpolated"};

// The name of value k (a matrix's for each of its nine entries).
inline const char* modern_value_name(int k) {
    return MODERN_VALUE_NAMES[k < MODERN_SCALAR_COUNT
                                  ? k
                                  : MODERN_SCALAR_COUNT + (k - MODERN_SCALAR_COUNT) / 9];
}

// The value whose largest magnitude in a file of them is value k's scale for
// a comparison of bits, or -1 for a scale of 1.  X and Y are entries of the
// bias-precession-nutation matrix, whose rounding is absolute like every
// matrix entry's (glibc's sine without FMA moves Y by a quarter of a unit of
// 1, 8000 units of Y's own largest magnitude); s takes it through X Y / 2,
// scaled by X.  The others are their own scale.
inline int modern_value_scale(int k) {
    const int interpolated = MODEL_QUANTITY_COUNT;
    if (k == static_cast<int>(ModelQuantity::cio_s)) return static_cast<int>(ModelQuantity::cip_x);
    if (k == interpolated + 2) return interpolated;
    if (k == static_cast<int>(ModelQuantity::cip_x) || k == static_cast<int>(ModelQuantity::cip_y) ||
        k == interpolated || k == interpolated + 1 || k >= MODERN_SCALAR_COUNT) {
        return -1;
    }
    return k;
}

// One instant's calendar fields as written (they may carry over).
struct InstantFields {
    long year, month, day, hour, minute, second, nanosecond;
};

inline std::vector<std::array<double, MODERN_VALUE_COUNT>> modern_values(
    const std::vector<InstantFields>& instants) {
    const std::size_t n = instants.size();
    CalendarColumns fields;
    fields.resize(n);
    std::vector<double> tai_minus_utc(n), ut1_minus_utc(n), px(n), py(n);
    for (std::size_t i = 0; i < n; ++i) {
        const InstantFields& f = instants[i];
        const DateTime d(f.year, f.month, f.day, f.hour, f.minute, f.second, f.nanosecond);
        fields.set_normalised(i, d.year, d.month, d.day, d.hour, d.minute, d.second,
                              d.nanosecond);
        tai_minus_utc[i] = d.tai_minus_utc;
        ut1_minus_utc[i] = d.ut1_minus_utc;
        px[i] = d.px;
        py[i] = d.py;
    }

    // The model's columns, group by group.
    std::array<std::vector<double>, MODEL_QUANTITY_COUNT> model;
    for (std::vector<double>& column : model) column.resize(n);
    for (int g = 0; g < MODEL_GROUP_COUNT; ++g) {
        const ModelGroup group = static_cast<ModelGroup>(g);
        const int input = model_group_input(group);
        const double* in = input == static_cast<int>(Quantity::tai_minus_utc) ? tai_minus_utc.data()
                           : input == static_cast<int>(Quantity::ut1_minus_utc)
                               ? ut1_minus_utc.data()
                               : nullptr;
        const ModelGroupMembers members = model_group_members(group);
        double* out[3] = {};
        for (int k = 0; k < members.count; ++k) {
            out[k] = model[static_cast<std::size_t>(members.member[k])].data();
        }
        fill_model_group(fields, group, in, 0, n, out);
    }

    // X, Y and s between the nodes, however few instants share them.
    std::array<std::vector<double>, 3> interpolated;
    for (std::vector<double>& column : interpolated) column.resize(n);
    CipInterpolation interpolation(n);
    interpolation.place(fields, tai_minus_utc.data(), 0, n);
    interpolation.evaluate_nodes(0, interpolation.gather_nodes());
    interpolation.interpolate(0, n, interpolated[0].data(), interpolated[1].data(),
                              interpolated[2].data());

    // The matrices, from the columns as the frame methods take them.
    FrameColumns columns;
    columns.column[static_cast<std::size_t>(Quantity::px)] = px.data();
    columns.column[static_cast<std::size_t>(Quantity::py)] = py.data();
    for (int q = 0; q < MODEL_QUANTITY_COUNT; ++q) {
        columns.model[static_cast<std::size_t>(q)] = model[static_cast<std::size_t>(q)].data();
    }
    FrameColumns without_offsets = columns;
    without_offsets.model[static_cast<std::size_t>(ModelQuantity::dx)] = nullptr;
    without_offsets.model[static_cast<std::size_t>(ModelQuantity::dy)] = nullptr;
    FrameColumns on_nodes = columns;
    on_nodes.model[static_cast<std::size_t>(ModelQuantity::cip_x)] = interpolated[0].data();
    on_nodes.model[static_cast<std::size_t>(ModelQuantity::cip_y)] = interpolated[1].data();
    on_nodes.model[static_cast<std::size_t>(ModelQuantity::cio_s)] = interpolated[2].data();
    const Frame gcrs = frame_named("gcrs");
    const Frame itrs = frame_named("itrs");
    std::array<std::vector<double>, MODERN_MATRIX_COUNT> matrices;
    const FrameColumns* sources[MODERN_MATRIX_COUNT] = {&columns, &without_offsets, &on_nodes};
    for (int m = 0; m < MODERN_MATRIX_COUNT; ++m) {
        matrices[static_cast<std::size_t>(m)].resize(9 * n);
        fill_frame_matrices(gcrs, itrs, *sources[m], n, matrices[static_cast<std::size_t>(m)].data());
    }

    std::vector<std::array<double, MODERN_VALUE_COUNT>> values(n);
    for (std::size_t i = 0; i < n; ++i) {
        int k = 0;
        for (const std::vector<double>& column : model) values[i][k++] = column[i];
        for (const std::vector<double>& column : interpolated) values[i][k++] = column[i];
        for (const std::vector<double>& m : matrices) {
            for (int e = 0; e < 9; ++e) values[i][k++] = m[9 * i + static_cast<std::size_t>(e)];
        }
    }
    return values;
}

}  // namespace epochra::tools

#endif  // EPOCHRA_TOOLS_MODERN_VALUES_HPP
