#ifndef EPOCHRA_BINDINGS_NUMPY_TIME_TABLES_HPP
#define EPOCHRA_BINDINGS_NUMPY_TIME_TABLES_HPP

// The tables behind epochra_numpy.Tables: the compiled ones, or columns loaded
// at run time (load_tables) that this object owns, and the process-wide
// default that new Instants take (use_tables).  An Instants shares the tables
// it was made with for its whole life, so changing the default never changes
// an Instants already made.

#include <memory>
#include <string>
#include <vector>

#include "time/time_tables.hpp"

namespace epochra::numpy_bindings {

struct LoadedTables {
    // The columns of a loaded table; empty for the compiled one, whose view
    // points at the compiled arrays.
    std::vector<double> leap_jds, tai_minus_utc, mjd, x, y, ut1_minus_utc, dx, dy;
    TimeTables view{};
    // Where the values came from, as eop_table() reports it.
    std::string source_file, source_package, source_package_version, updated;
    bool compiled = false;

    LoadedTables() = default;
    LoadedTables(const LoadedTables&) = delete;
    LoadedTables& operator=(const LoadedTables&) = delete;

    // Points the view at the columns (after they are filled, never moved again).
    void point_view_at_columns(int observed_rows);
};

using SharedTables = std::shared_ptr<const LoadedTables>;

// The compiled tables, one object for the life of the process.
const SharedTables& compiled_tables();

// The tables new Instants take when none is given, and its change.
SharedTables default_tables();
void set_default_tables(SharedTables tables);

}  // namespace epochra::numpy_bindings

#endif  // EPOCHRA_BINDINGS_NUMPY_TIME_TABLES_HPP
