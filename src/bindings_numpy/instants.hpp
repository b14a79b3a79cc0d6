#ifndef EPOCHRA_BINDINGS_NUMPY_INSTANTS_HPP
#define EPOCHRA_BINDINGS_NUMPY_INSTANTS_HPP

// The value behind epochra_numpy.Instants: N instants as the seven calendar
// columns, shared and never changed once made, and the fourteen quantity
// columns, each computed the first time it is read and kept for the life of
// the object.
//
// Threads: the columns are filled under std::call_once, one flag per column,
// with the GIL released, so two threads reading the same column compute it
// once and the second waits for the first; a column whose computation was
// interrupted (Ctrl-C) is computed afresh by the next reader.  Every Python
// entry point releases the GIL before it waits on a flag, so a thread that
// holds a flag can always take the GIL back to check for signals.

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "array/instant_columns.hpp"
#include "array/model_columns.hpp"
#include "bindings_numpy/time_tables.hpp"
#include "util/chunks.hpp"

namespace epochra::numpy_bindings {

// Work between two chunks of a loop; throws to abandon it.
using BetweenChunks = std::function<void()>;

// Instants per chunk of a loop (util/chunks.hpp): a chunk of the slowest
// quantity (gast, the nutation series) takes a few milliseconds, so Ctrl-C is
// answered at once.
inline constexpr std::size_t CHUNK = CHUNK_INSTANTS;

class Instants {
public:
    // The instants read their tables from `tables`, by default the process's
    // default tables when they are made.
    explicit Instants(std::shared_ptr<const CalendarColumns> fields,
                      SharedTables tables = default_tables())
        : fields_(std::move(fields)), tables_(std::move(tables)) {}
    Instants(const Instants&) = delete;
    Instants& operator=(const Instants&) = delete;

    std::size_t size() const { return fields_->size(); }
    const CalendarColumns& fields() const { return *fields_; }
    const std::shared_ptr<const CalendarColumns>& shared_fields() const { return fields_; }
    // The leap-second and Earth-orientation tables of every quantity.
    const TimeTables& tables() const { return tables_->view; }
    const SharedTables& shared_tables() const { return tables_; }
    // Before any column is read (while the instants are being made): the
    // tables to read from instead.
    void use_tables(SharedTables tables) { tables_ = std::move(tables); }

    // The column of q, with those it is formed from, computed on first use;
    // call it without the GIL.
    const std::vector<double>& column(Quantity q, const BetweenChunks& between);
    // The earliest and the latest instant's UTC day, found on first use
    // (eop_policy.cpp); call it without the GIL, on instants that are not empty.
    const std::pair<UtcDay, UtcDay>& day_span();
    // The same for the IAU 2006/2000A model's columns, computed a group at a
    // time (array/model_columns.hpp).
    const std::vector<double>& column(ModelQuantity q, const BetweenChunks& between);
    // X, Y and s for the frame matrices: interpolated between nodes of the
    // series where the instants are dense enough for it to pay
    // (array/cip_interpolation.hpp), the model's own columns otherwise.
    std::array<const double*, 3> interpolated_cip(const BetweenChunks& between);

private:
    struct Column {
        std::once_flag once;
        std::vector<double> values;
    };
    std::shared_ptr<const CalendarColumns> fields_;
    SharedTables tables_;
    std::array<Column, QUANTITY_COUNT> columns_;
    std::once_flag span_once_;
    std::pair<UtcDay, UtcDay> span_{};
    std::array<std::once_flag, MODEL_GROUP_COUNT> model_groups_;
    std::array<std::vector<double>, MODEL_QUANTITY_COUNT> model_columns_;
    std::once_flag interpolated_once_;
    std::array<std::vector<double>, 3> interpolated_;  // empty where it does not pay
};

// Runs f(begin, end) over [0, n) in chunks of CHUNK, calling between() before
// every chunk but the first.
template <typename F>
void in_chunks(std::size_t n, const BetweenChunks& between, F f) {
    for (std::size_t begin = 0; begin < n; begin += CHUNK) {
        if (begin != 0 && between) between();
        f(begin, n - begin < CHUNK ? n : begin + CHUNK);
    }
}

}  // namespace epochra::numpy_bindings

#endif  // EPOCHRA_BINDINGS_NUMPY_INSTANTS_HPP
