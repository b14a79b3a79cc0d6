#ifndef EPOCHRA_TIME_SHARED_TABLES_HPP
#define EPOCHRA_TIME_SHARED_TABLES_HPP

// Leap-second and daily Earth-orientation tables as values that instants
// share: the compiled ones, or columns loaded at run time that the object
// owns, and the process-wide default that new instants take.  Instants keep
// the tables they were made with for their whole life, so changing the
// default never changes instants already made.

#include <memory>
#include <string>
#include <vector>

#include "time/time_tables.hpp"

namespace epochra {

struct LoadedTables {
    // The columns of a loaded table; empty for the compiled one, whose view
    // points at the compiled arrays.
    std::vector<double> leap_jds, tai_minus_utc, mjd, x, y, ut1_minus_utc, dx, dy;
    TimeTables view{};
    // Where the values came from, as the table's description reports it.
    std::string source_file, source_package, source_package_version, updated;
    bool compiled = false;

    LoadedTables() = default;
    LoadedTables(const LoadedTables&) = delete;
    LoadedTables& operator=(const LoadedTables&) = delete;

    // Whether the columns can be read as tables: the lookups index the daily
    // columns by whole days from the first row and search the leap seconds
    // in date order, so columns of unequal length, a missing day or leap
    // seconds out of order would be read out of bounds; the scale readings
    // take TAI - UTC as whole seconds from 00:00 UTC of its date.
    // observed_rows must lie within the daily rows.
    bool columns_sound(int observed_rows) const;

    // Points the view at the columns (after they are filled, never moved again).
    void point_view_at_columns(int observed_rows);
};

using SharedTables = std::shared_ptr<const LoadedTables>;

// The compiled tables, one object for the life of the process.
const SharedTables& compiled_tables();

// The compiled tables as another object, equal in every value (what a copy
// sent to another process is made into).
std::shared_ptr<LoadedTables> compiled_tables_copy();

// The tables new instants take when none is given, and its change (null:
// back to the compiled tables).  Safe from any thread.
SharedTables default_tables();
void set_default_tables(SharedTables tables);

}  // namespace epochra

#endif  // EPOCHRA_TIME_SHARED_TABLES_HPP
