// What the built-in tables cover and where they came from.

#include <chrono>
#include <string>

#include "bindings_numpy/numpy_support.hpp"
#include "bindings_numpy/registration.hpp"
#include "data/eop_daily.hpp"
#include "data/eop_observed.hpp"
#include "data/leap_seconds.hpp"
#include "data/table_provenance.hpp"
#include "time/exact_instants.hpp"

namespace epochra::numpy_bindings {

namespace {

py::object day_of(double mjd) {
    return numpy().attr("datetime64")(static_cast<long long>(mjd) - MJD_OF_UNIX_EPOCH, "D");
}

py::dict eop_table() {
    py::dict table;
    table["first_day"] = day_of(vEOPMJD[0]);
    table["last_observed_day"] = EOP_OBSERVED_ROWS > 0 ? day_of(vEOPMJD[EOP_OBSERVED_ROWS - 1])
                                                       : py::none();
    table["last_predicted_day"] = day_of(vEOPMJD[EOP_ROWS - 1]);
    // The last leap second is the one inserted at the end of the day before
    // the last row's date takes effect.
    const double last_leap_mjd = vLEAP_JDS[LEAP_ROWS - 1] - 2400000.5;
    table["last_leap_second"] = day_of(last_leap_mjd - 1);
    table["tai_minus_utc_after_it"] = vTAI_MINUS_UTC[LEAP_ROWS - 1];
    table["source_file"] = TABLE_PROVENANCE.source_file;
    table["source_package"] = TABLE_PROVENANCE.source_package;
    table["source_package_version"] = TABLE_PROVENANCE.source_package_version;
    table["updated"] = TABLE_PROVENANCE.updated;
    // Whole UTC days from the last observed day to today, by the system clock.
    const auto since_1970 = std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
    const long long today = MJD_OF_UNIX_EPOCH + (since_1970 >= 0 ? since_1970 / 86400
                                                                 : (since_1970 - 86399) / 86400);
    table["age_days"] = EOP_OBSERVED_ROWS > 0
                            ? py::object(py::int_(
                                  today - static_cast<long long>(vEOPMJD[EOP_OBSERVED_ROWS - 1])))
                            : py::none();
    return table;
}

}  // namespace

void register_table_functions(py::module_& m) {
    m.def("eop_table", &eop_table,
          R"(What the built-in Earth-orientation and leap-second tables hold, as a dict:

first_day, last_observed_day, last_predicted_day (numpy.datetime64 days of
the daily table); last_leap_second (the UTC day that ended with it) and
tai_minus_utc_after_it (seconds); source_file, source_package,
source_package_version and updated (where the tables were last brought up
to date from: the IERS files, the package that carried them, its version and
the UTC date of the update); age_days (whole days from the last observed day
to today's UTC date by the system clock: how stale the table is).)");
}

}  // namespace epochra::numpy_bindings
