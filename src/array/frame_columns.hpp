#ifndef EPOCHRA_ARRAY_FRAME_COLUMNS_HPP
#define EPOCHRA_ARRAY_FRAME_COLUMNS_HPP

// The columns the frame matrices are built from, and the records of a group
// of instants filled from them (frames/frame_graph.hpp): the 1980 nutation
// worked out from jd_tt for a group at a time in vector lanes, then each
// instant's record, as fill_quantity and DateTime::setup() form the same
// fields, so every matrix holds the bits of the DateTime methods.

#include <algorithm>
#include <array>
#include <cstddef>

#include "array/instant_columns.hpp"
#include "frames/frame_graph.hpp"
#include "util/chunks.hpp"

namespace epochra {

// The quantity columns of the instants at hand, by quantity; a column that
// the matrices do not read may be null.
//
// The model's columns likewise; the celestial pole offsets dx and dy may be
// null where an edge reads them, and are then left out (taken as 0).
struct FrameColumns {
    QuantityColumns column{};
    std::array<const double*, MODEL_QUANTITY_COUNT> model{};

    const double* operator[](Quantity q) const { return column[static_cast<std::size_t>(q)]; }
    const double* operator[](ModelQuantity q) const { return model[static_cast<std::size_t>(q)]; }

    // The same columns from instant `first` on.
    FrameColumns from(std::size_t first) const {
        FrameColumns later = *this;
        for (const double*& c : later.column) {
            if (c != nullptr) c += first;
        }
        for (const double*& c : later.model) {
            if (c != nullptr) c += first;
        }
        return later;
    }
};

// Calls f(i, record) for the instants i = 0 .. count - 1 in order, each
// record holding what `inputs` names of instant i, the rest 0.
template <typename F>
void for_each_frame_record(const FrameColumns& columns, FrameInputs inputs, std::size_t count,
                           F f) {
    const bool tt = inputs.reads(Quantity::jd_tt);
    const bool gmst = inputs.reads(Quantity::gmst);
    const bool pole = inputs.reads(Quantity::px) || inputs.reads(Quantity::py);
    const bool cip = inputs.reads(ModelQuantity::cip_x);
    const bool era = inputs.reads(ModelQuantity::era);
    const bool sp = inputs.reads(ModelQuantity::tio_s);
    const double* dx = inputs.reads(ModelQuantity::dx) ? columns[ModelQuantity::dx] : nullptr;
    const double* dy = inputs.reads(ModelQuantity::dy) ? columns[ModelQuantity::dy] : nullptr;
    NutationOfDate nutation[GROUP_INSTANTS];
    FrameRecord record;
    DateTime& d = record.classical;
    for (std::size_t first = 0; first < count; first += GROUP_INSTANTS) {
        const std::size_t n = std::min(GROUP_INSTANTS, count - first);
        if (tt) nutation_of_dates(columns[Quantity::jd_tt] + first, n, nutation);
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = first + k;
            if (tt) {
                d.centuries_tt = nutation[k].centuries_tt;
                d.mean_obliquity = nutation[k].mean_obliquity;
                d.delta_psi = nutation[k].delta_psi;
                d.delta_epsilon = nutation[k].delta_epsilon;
            }
            if (gmst) d.gmst = columns[Quantity::gmst][i];
            if (pole) {
                d.px = columns[Quantity::px][i];
                d.py = columns[Quantity::py][i];
            }
            if (cip) {
                record.cio.x = columns[ModelQuantity::cip_x][i];
                record.cio.y = columns[ModelQuantity::cip_y][i];
                record.cio.s = columns[ModelQuantity::cio_s][i];
                record.cio.dx = dx != nullptr ? dx[i] : 0.0;
                record.cio.dy = dy != nullptr ? dy[i] : 0.0;
            }
            if (era) record.cio.era = columns[ModelQuantity::era][i];
            if (sp) record.cio.sp = columns[ModelQuantity::tio_s][i];
            f(i, static_cast<const FrameRecord&>(record));
        }
    }
}

}  // namespace epochra

#endif  // EPOCHRA_ARRAY_FRAME_COLUMNS_HPP
