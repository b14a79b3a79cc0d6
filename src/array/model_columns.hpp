#ifndef EPOCHRA_ARRAY_MODEL_COLUMNS_HPP
#define EPOCHRA_ARRAY_MODEL_COLUMNS_HPP

// The IAU 2006/2000A model's own values of many instants as columns, each
// worked out from the instant's exact calendar fields through two-part
// Julian Dates (time/two_part_dates.hpp): TT, the day and its fraction, for
// the series and s'; UT1 for the Earth rotation angle; the UTC day and the
// fraction of it for the celestial pole offsets.  No quantity here passes
// through one double Julian Date.
//
// The columns come in groups computed together: one run of the series gives
// X, Y and s; one lookup in the table gives dX and dY.

#include <array>
#include <cstddef>

#include "array/cip_interpolation.hpp"
#include "array/instant_columns.hpp"

namespace epochra {

// Radians, all of them.
enum class ModelQuantity : int {
    cip_x,  // X of the Celestial Intermediate Pole in the GCRS (no offsets)
    cip_y,  // Y of the same
    cio_s,  // the CIO locator s
    era,    // the Earth rotation angle, in [0, 2 pi)
    tio_s,  // the TIO locator s'
    dx,     // the celestial pole offsets from the daily table
    dy,     // the last: MODEL_QUANTITY_COUNT counts to it
};
inline constexpr int MODEL_QUANTITY_COUNT = static_cast<int>(ModelQuantity::dy) + 1;

// The columns computed together.
enum class ModelGroup : int { cip, era, tio, pole_offsets };
inline constexpr int MODEL_GROUP_COUNT = static_cast<int>(ModelGroup::pole_offsets) + 1;

struct ModelQuantityInfo {
    ModelQuantity quantity;
    const char* name;         // as Python spells it ("cip_x")
    const char* description;  // what it is and how it is formed
    ModelGroup group;
    bool reads_daily_table;  // UT1 - UTC or the offsets, whose table ends
};

// One entry per quantity, in the order of the enum (checked below); a
// group's members in the order the group computes them.
inline constexpr std::array<ModelQuantityInfo, MODEL_QUANTITY_COUNT> MODEL_QUANTITIES = {{
    {ModelQuantity::cip_x, "cip_x",
     "X of the Celestial Intermediate Pole in the GCRS (radians; IAU 2006 precession, "
     "IAU 2000A nutation, without the celestial pole offsets), from TT as a two-part "
     "Julian Date.",
     ModelGroup::cip, false},
    {ModelQuantity::cip_y, "cip_y",
     "Y of the Celestial Intermediate Pole in the GCRS (radians), as cip_x.", ModelGroup::cip,
     false},
    {ModelQuantity::cio_s, "cio_s",
     "The CIO locator s (radians; IAU 2006 series for s + XY/2, from the model's X and Y).",
     ModelGroup::cip, false},
    {ModelQuantity::era, "era",
     "The Earth rotation angle (radians in [0, 2 pi); IAU 2000), from UT1 as a two-part "
     "Julian Date: the exact UTC day and its fraction plus (UT1 - UTC) / 86400.",
     ModelGroup::era, true},
    {ModelQuantity::tio_s, "tio_s",
     "The TIO locator s' (radians; -47 microarcseconds per century of TT).", ModelGroup::tio,
     false},
    {ModelQuantity::dx, "dx",
     "The celestial pole offset dX (radians), interpolated in the daily table as the pole "
     "is.",
     ModelGroup::pole_offsets, true},
    {ModelQuantity::dy, "dy", "The celestial pole offset dY (radians), as dx.",
     ModelGroup::pole_offsets, true},
}};

// The quantity column a group is formed from besides the calendar fields:
// TAI - UTC for the groups on TT, UT1 - UTC for the Earth rotation angle;
// -1 for the celestial pole offsets, which read the UTC day alone.  In the
// order of the enum (checked below).
struct ModelGroupInfo {
    ModelGroup group;
    int input;
};
inline constexpr std::array<ModelGroupInfo, MODEL_GROUP_COUNT> MODEL_GROUPS = {{
    {ModelGroup::cip, static_cast<int>(Quantity::tai_minus_utc)},
    {ModelGroup::era, static_cast<int>(Quantity::ut1_minus_utc)},
    {ModelGroup::tio, static_cast<int>(Quantity::tai_minus_utc)},
    {ModelGroup::pole_offsets, -1},
}};

// Every entry in its place and named, every group of one to three members.
constexpr bool model_tables_complete() {
    for (int k = 0; k < MODEL_QUANTITY_COUNT; ++k) {
        const ModelQuantityInfo& q = MODEL_QUANTITIES[static_cast<std::size_t>(k)];
        if (static_cast<int>(q.quantity) != k || q.name == nullptr || q.description == nullptr) {
            return false;
        }
    }
    for (int g = 0; g < MODEL_GROUP_COUNT; ++g) {
        if (static_cast<int>(MODEL_GROUPS[static_cast<std::size_t>(g)].group) != g) return false;
        int members = 0;
        for (const ModelQuantityInfo& q : MODEL_QUANTITIES) {
            if (static_cast<int>(q.group) == g) ++members;
        }
        if (members < 1 || members > 3) return false;
    }
    return true;
}
static_assert(model_tables_complete(),
              "MODEL_QUANTITIES and MODEL_GROUPS: one entry each, in order");

constexpr const ModelQuantityInfo& model_quantity_info(ModelQuantity q) {
    return MODEL_QUANTITIES[static_cast<std::size_t>(q)];
}
constexpr const char* model_quantity_name(ModelQuantity q) { return model_quantity_info(q).name; }
constexpr ModelGroup model_group_of(ModelQuantity q) { return model_quantity_info(q).group; }
constexpr int model_group_input(ModelGroup g) {
    return MODEL_GROUPS[static_cast<std::size_t>(g)].input;
}

// The quantities of a group, in order; up to three.
struct ModelGroupMembers {
    int count;
    ModelQuantity member[3];
};
ModelGroupMembers model_group_members(ModelGroup g);

// Computes the group's columns for the instants [begin, end) into
// out[k][0 .. end - begin), k over the group's members; `input` is the
// column model_group_input names (from instant 0), or null.  The celestial
// pole offsets are read from `tables`.
void fill_model_group(const CalendarColumns& fields, ModelGroup g, const double* input,
                      std::size_t begin, std::size_t end, double* const* out,
                      const TimeTables& tables = compiled_time_tables());

// Several of the groups on one pass over the instants, with the instants'
// places among the nodes of the interpolation of X, Y and s: the exact UTC
// day of an instant is found once, and its TT once for s' and the place.
// Every value is the one fill_model_group and CipInterpolation::place give.
// A null column is not wanted; columns are indexed from instant 0.
struct ModelPass {
    const double* tai_minus_utc = nullptr;  // for tio_s and the places
    const double* ut1_minus_utc = nullptr;  // for era
    double* era = nullptr;
    double* tio_s = nullptr;
    double* dx = nullptr;  // with dy: both or neither
    double* dy = nullptr;
    CipInterpolation* places = nullptr;
};
void fill_model_pass(const CalendarColumns& fields, const ModelPass& pass, std::size_t begin,
                     std::size_t end, const TimeTables& tables = compiled_time_tables());

}  // namespace epochra

#endif  // EPOCHRA_ARRAY_MODEL_COLUMNS_HPP
