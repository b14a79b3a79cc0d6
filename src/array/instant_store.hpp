#ifndef EPOCHRA_ARRAY_INSTANT_STORE_HPP
#define EPOCHRA_ARRAY_INSTANT_STORE_HPP

// N instants as a column store: the seven calendar columns, shared and never
// changed once made, and the quantity columns (array/instant_columns.hpp) and
// the IAU 2006/2000A model's columns (array/model_columns.hpp), each computed
// the first time it is read and kept for the life of the store.
//
// Threads: each column is filled under a lock of its own (a Once,
// util/once.hpp, per group of the model's columns), so two threads reading
// the same column compute it once and the second waits for the first.  The
// quantity columns computed together are locked together, always in the
// order of the Quantity enum, so two threads wanting overlapping sets cannot
// wait on each other.  A computation that `between` abandons (it throws
// between two chunks, e.g. on Ctrl-C) leaves its columns not done and empty,
// so the next reader computes them afresh.  A caller that holds a lock
// `between` needs must release it before it reads a column: a reader may
// wait on a column held by a thread inside `between`.

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "array/instant_columns.hpp"
#include "array/model_columns.hpp"
#include "time/shared_tables.hpp"
#include "util/chunks.hpp"
#include "util/once.hpp"
#include "util/kept_blocks.hpp"

namespace epochra {

// A quantity's values, one per instant.
using QuantityValues = UnsetVector<double>;

class InstantStore {
public:
    // The instants read their tables from `tables`, by default the process's
    // default tables when they are made.
    explicit InstantStore(std::shared_ptr<const CalendarColumns> fields,
                          SharedTables tables = default_tables())
        : fields_(std::move(fields)), tables_(std::move(tables)) {}
    InstantStore(const InstantStore&) = delete;
    InstantStore& operator=(const InstantStore&) = delete;

    std::size_t size() const { return fields_->size(); }
    const CalendarColumns& fields() const { return *fields_; }
    const std::shared_ptr<const CalendarColumns>& shared_fields() const { return fields_; }
    // The leap-second and Earth-orientation tables of every quantity.
    const TimeTables& tables() const { return tables_->view; }
    const SharedTables& shared_tables() const { return tables_; }
    // Before any column is read (while the instants are being made): the
    // tables to read from instead.
    void use_tables(SharedTables tables) { tables_ = std::move(tables); }

    // The column of q, with those it is formed from, computed on first use.
    const QuantityValues& column(Quantity q, const BetweenChunks& between);
    // The columns of every quantity of `wanted`, with those they are formed
    // from: those not yet computed are computed together, a block of
    // instants at a time (fill_quantities), which is faster than one after
    // another when several are needed at once.
    void compute(QuantitySet wanted, const BetweenChunks& between);
    // The earliest and the latest instant's UTC day, found on first use; on
    // instants that are not empty.
    const std::pair<UtcDay, UtcDay>& day_span();
    // The same for the IAU 2006/2000A model's columns, computed a group at a
    // time (array/model_columns.hpp).
    const std::vector<double>& column(ModelQuantity q, const BetweenChunks& between);
    // X, Y and s for the frame matrices: interpolated between nodes of the
    // series where the instants are dense enough for it to pay
    // (array/cip_interpolation.hpp), the model's own columns otherwise.
    std::array<const double*, 3> interpolated_cip(const BetweenChunks& between);
    // The same, with the model's columns of the groups `along` marks (other
    // than the cip group) computed on the same pass over the instants where
    // they are not yet (fill_model_pass), for a caller that reads them too.
    std::array<const double*, 3> interpolated_cip(const BetweenChunks& between,
                                                  const std::array<bool, MODEL_GROUP_COUNT>& along);

private:
    // A quantity's column: computed under its mutex, once `done` for good.
    struct Column {
        std::mutex mutex;
        std::atomic<bool> done{false};
        QuantityValues values;
    };
    // The quantities of `wanted` whose columns are not done.
    QuantitySet not_done(QuantitySet wanted) const;
    std::shared_ptr<const CalendarColumns> fields_;
    SharedTables tables_;
    std::array<Column, QUANTITY_COUNT> columns_;
    Once span_once_;
    std::pair<UtcDay, UtcDay> span_{};
    std::array<Once, MODEL_GROUP_COUNT> model_groups_;
    std::array<std::vector<double>, MODEL_QUANTITY_COUNT> model_columns_;
    Once interpolated_once_;
    std::array<std::vector<double>, 3> interpolated_;  // empty where it does not pay
};

}  // namespace epochra

#endif  // EPOCHRA_ARRAY_INSTANT_STORE_HPP
