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

#include <cstddef>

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
    dy,
};
inline constexpr int MODEL_QUANTITY_COUNT = 7;

// The name Python uses ("cip_x").
const char* model_quantity_name(ModelQuantity q);

// The columns computed together.
enum class ModelGroup : int { cip, era, tio, pole_offsets };
inline constexpr int MODEL_GROUP_COUNT = 4;

ModelGroup model_group_of(ModelQuantity q);
// The quantities of a group, in order; up to three, the rest -1.
struct ModelGroupMembers {
    int count;
    ModelQuantity member[3];
};
ModelGroupMembers model_group_members(ModelGroup g);

// The quantity column a group is formed from besides the calendar fields:
// TAI - UTC for the groups on TT, UT1 - UTC for the Earth rotation angle;
// -1 for the celestial pole offsets, which read the UTC day alone.
int model_group_input(ModelGroup g);

// Computes the group's columns for the instants [begin, end) into
// out[k][0 .. end - begin), k over the group's members; `input` is the
// column model_group_input names (from instant 0), or null.  The celestial
// pole offsets are read from `tables`.
void fill_model_group(const CalendarColumns& fields, ModelGroup g, const double* input,
                      std::size_t begin, std::size_t end, double* const* out,
                      const TimeTables& tables = compiled_time_tables());

}  // namespace epochra

#endif  // EPOCHRA_ARRAY_MODEL_COLUMNS_HPP
