// What the built-in tables cover and where they came from.

#include <chrono>
#include <string>

#include "bindings_numpy/numpy_support.hpp"
#include "bindings_numpy/registration.hpp"
#include "bindings_numpy/time_tables.hpp"
#include "time/exact_instants.hpp"

namespace epochra::numpy_bindings {

namespace {

// datetime64 with unit "D" counts days from 1970-01-01, so the epoch's MJD is subtracted: 60000
// becomes day 19413, 2023-02-25. The cast drops any fraction of a day.
py::object day_of(double mjd) {
    return numpy().attr("datetime64")(static_cast<long long>(mjd) - MJD_OF_UNIX_EPOCH, "D");
}

py::dict eop_table(const py::object& which) {
    // held keeps shared ownership for the whole call, since t is only a reference into it.
    const SharedTables held = tables_argument(which);
    const TimeTables& t = held->view;
    py::dict table;
    table["first_day"] = day_of(t.eop_mjd[0]);
    // A table without observed rows answers None; the index would otherwise be one before the
    // first row.
    table["last_observed_day"] =
        t.observed_rows > 0 ? day_of(t.eop_mjd[t.observed_rows - 1]) : py::none();
    table["last_predicted_day"] = day_of(t.eop_mjd[t.eop_rows - 1]);
    // The last leap second is the one inserted at the end of the day before
    // the last row's date takes effect.
    const double last_leap_mjd = t.leap_jds[t.leap_rows - 1] - 2400000.5;
    // Subtracting 2400000.5 turned the Julian Date into an MJD. A last row of 2457754.5 gives
    // 57754, 2017-01-01, and one day less is 2016-12-31, the day that ended with the leap second.
    table["last_leap_second"] = day_of(last_leap_mjd - 1);
    table["tai_minus_utc_after_it"] = t.tai_minus_utc[t.leap_rows - 1];
    table["source_file"] = held->source_file;
    table["source_package"] = held->source_package;
    table["source_package_version"] = held->source_package_version;
    table["updated"] = held->updated;
    // Whole UTC days from the last observed day to today, by the system clock.
    const auto since_1970 = std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
    // Rounds down on both sides of 1970. Integer division truncates toward zero, so one second
    // before the epoch would land on day 0; (-1 - 86399) / 86400 gives -1, the day before.
    const long long today = MJD_OF_UNIX_EPOCH + (since_1970 >= 0 ? since_1970 / 86400
                                                                 : (since_1970 - 86399) / 86400);
    // Both numbers are whole MJDs, so an observed day of 60000 seen on day 60010 gives 10. The
    // integer is wrapped in py::object to give the two arms of the conditional a common type.
    table["age_days"] =
        t.observed_rows > 0
            ? py::object(py::int_(today - static_cast<long long>(t.eop_mjd[t.observed_rows - 1])))
            : py::none();
    return table;
}

}  // namespace

void register_table_functions(py::module_& m) {
    m.def("eop_table", &eop_table, py::arg("table") = py::none(),
          R"(What the Earth-orientation and leap-second tables hold, as a dict: those of
table (an epochra_numpy.Tables), by default those new Instants take:

first_day, last_observed_day, last_predicted_day (numpy.datetime64 days of
the daily table); last_leap_second (the UTC day that ended with it) and
tai_minus_utc_after_it (seconds); source_file, source_package,
source_package_version and updated (where the tables were last brought up
to date from: the IERS files, the package that carried them, its version and
the UTC date of the update, or of the load for a table from load_tables); age_days (whole days from the last observed day
to today's UTC date by the system clock: how stale the table is).)");
}

}  // namespace epochra::numpy_bindings
