// epochra_numpy.Tables, load_tables and use_tables: the leap-second and daily
// Earth-orientation tables an installed copy can refresh from IERS files.
//
// The files are read, checked and merged onto the compiled tables by the
// pure-Python module epochra_iers, the same code with which
// tools/update_tables.py brings data/ up to date, so a table loaded here holds
// exactly the doubles a build from the updated data/ would compile in.

#include "bindings_numpy/time_tables.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bindings_numpy/numpy_support.hpp"
#include "bindings_numpy/registration.hpp"
#include "data/celestial_pole_offsets.hpp"
#include "time/exact_instants.hpp"

namespace epochra::numpy_bindings {

// None is resolved to the default of the moment of the call, so a caller that needs the tables
// twice, to convert readings and to attach them, calls this once and keeps the pointer.
SharedTables tables_argument(const py::object& table) {
    if (table.is_none()) return default_tables();
    // Checked before the cast, so that a wrong argument gives a TypeError naming its type rather
    // than pybind11's own cast failure.
    if (!py::isinstance<LoadedTables>(table)) {
        raise(PyExc_TypeError, "table must be an epochra_numpy.Tables or None, not " +
                                   std::string(py::str(py::type::handle_of(table).attr("__name__"))));
    }
    // The pointer shares ownership with the Python object: instants that hold it keep the tables
    // alive after the caller drops its Tables.
    return table.cast<std::shared_ptr<LoadedTables>>();
}

// For constructors that convert without reading these leap seconds, such as from_unix. None leaves
// the instants on the tables they were built with; the default is not looked up again here.
std::unique_ptr<Instants> on_tables(std::unique_ptr<Instants> instants, const py::object& table) {
    if (!table.is_none()) instants->use_tables(tables_argument(table));
    return instants;
}

// For constructors that have already read leap seconds through tables->view. Passing that same
// pointer makes the instants carry the tables they were converted with, even if use_tables changes
// the default in between.
std::unique_ptr<Instants> on_tables(std::unique_ptr<Instants> instants, SharedTables tables) {
    instants->use_tables(std::move(tables));
    return instants;
}

namespace {

// Copies n values into Python floats, which are doubles too, so no digit is lost and the receiver
// cannot write into the table's arrays.
py::list list_of(const double* values, int n) {
    py::list out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out[static_cast<std::size_t>(i)] = py::float_(values[i]);
    return out;
}

// Takes a list or an array of any layout: numpy first makes it contiguous float64, which is what
// lets the pointer range below cover every element. The vector is a copy, independent of the
// Python object.
std::vector<double> doubles_of(const py::handle& values) {
    const py::array_t<double, py::array::c_style | py::array::forcecast> a(
        py::reinterpret_borrow<py::object>(values));
    return std::vector<double>(a.data(), a.data() + a.size());
}

// The compiled tables as the columns epochra_iers merges onto.
py::dict compiled_columns() {
    // The compiled tables are read here, not the default ones, so loading files starts from the
    // same base whatever use_tables has set, and successive loads do not build on each other.
    const TimeTables& t = compiled_time_tables();
    py::dict c;
    c["mjd"] = list_of(t.eop_mjd, t.eop_rows);
    c["x"] = list_of(t.x, t.eop_rows);
    c["y"] = list_of(t.y, t.eop_rows);
    c["ut1_minus_utc"] = list_of(t.ut1_minus_utc, t.eop_rows);
    // Observed days come first in the daily rows and predictions follow, so this one count marks
    // the boundary between them.
    c["observed_rows"] = t.observed_rows;
    c["dx"] = list_of(t.dx, t.eop_rows);
    c["dy"] = list_of(t.dy, t.eop_rows);
    // The celestial pole offsets have row counts of their own, because their observed values need
    // not end on the same day as those of x, y and UT1 - UTC.
    c["offsets_observed_rows"] = CELESTIAL_POLE_OBSERVED_ROWS;
    c["offsets_predicted_rows"] = CELESTIAL_POLE_PREDICTED_ROWS;
    c["leap_jds"] = list_of(t.leap_jds, t.leap_rows);
    c["tai_minus_utc"] = list_of(t.tai_minus_utc, t.leap_rows);
    return c;
}

std::string text_of(const py::handle& value) { return value.cast<std::string>(); }

// Given no owner object, pybind11 copies the values, so the array stays valid after the table is
// gone.
py::array_t<double> array_of(const double* values, int n) {
    return py::array_t<double>(static_cast<py::ssize_t>(n), values);
}

// The eight columns of a loaded table, under the names its pickled state and
// epochra_iers.load give them.
struct NamedColumn {
    const char* name;
    // A pointer to member, so that one loop can fill each vector of a LoadedTables by its name.
    std::vector<double> LoadedTables::*column;
};
// A column added to LoadedTables needs an entry here, which both the filling and the check for
// missing names follow, and a line in state_of, which writes the names out by hand.
constexpr NamedColumn COLUMNS[] = {
    {"leap_jds", &LoadedTables::leap_jds}, {"tai_minus_utc", &LoadedTables::tai_minus_utc},
    {"mjd", &LoadedTables::mjd},           {"x", &LoadedTables::x},
    {"y", &LoadedTables::y},               {"ut1_minus_utc", &LoadedTables::ut1_minus_utc},
    {"dx", &LoadedTables::dx},             {"dy", &LoadedTables::dy},
};

// The state a loaded table pickles as: its columns and where they came from.
py::dict state_of(const LoadedTables& t) {
    // Written from the view, with its own row counts, under the names in COLUMNS: eop_mjd goes out
    // as "mjd". There is no "compiled" key, and unpickling relies on its absence.
    const TimeTables& v = t.view;
    py::dict state;
    state["leap_jds"] = array_of(v.leap_jds, v.leap_rows);
    state["tai_minus_utc"] = array_of(v.tai_minus_utc, v.leap_rows);
    state["mjd"] = array_of(v.eop_mjd, v.eop_rows);
    state["x"] = array_of(v.x, v.eop_rows);
    state["y"] = array_of(v.y, v.eop_rows);
    state["ut1_minus_utc"] = array_of(v.ut1_minus_utc, v.eop_rows);
    state["dx"] = array_of(v.dx, v.eop_rows);
    state["dy"] = array_of(v.dy, v.eop_rows);
    state["observed_rows"] = v.observed_rows;
    state["source_file"] = t.source_file;
    state["source_package"] = t.source_package;
    state["source_package_version"] = t.source_package_version;
    state["updated"] = t.updated;
    return state;
}

// A loaded table of the eight columns in `columns` and the provenance fields
// in `origin` (a pickled state holds both).  Columns that cannot be read as
// tables are refused here, with `damaged` as the message, rather than read
// out of bounds later.
std::shared_ptr<LoadedTables> tables_of(const py::dict& columns, const py::dict& origin,
                                        int observed_rows, const char* damaged) {
    // The order matters: the columns are filled, then checked, and the view is set last, since it
    // is made of bare pointers and row counts that readers index without asking the vectors.
    auto tables = std::make_shared<LoadedTables>();
    for (const NamedColumn& c : COLUMNS) (*tables).*(c.column) = doubles_of(columns[c.name]);
    if (!tables->columns_sound(observed_rows)) raise(PyExc_ValueError, damaged);
    tables->source_file = text_of(origin["source_file"]);
    tables->source_package = text_of(origin["source_package"]);
    tables->source_package_version = text_of(origin["source_package_version"]);
    tables->updated = text_of(origin["updated"]);
    // After this the vectors must not grow or be reassigned, or the view's pointers would be left
    // dangling.
    tables->point_view_at_columns(observed_rows);
    return tables;
}

// A loaded table again from state_of's state.
std::shared_ptr<LoadedTables> tables_from_state(const py::dict& state) {
    // Looked for first, so that a missing column raises a ValueError with its name instead of the
    // KeyError of the lookup in tables_of.
    for (const NamedColumn& c : COLUMNS) {
        if (!state.contains(c.name)) {
            raise(PyExc_ValueError, std::string("a pickled Tables lacks its column ") + c.name);
        }
    }
    // A state without the count passes -1, which no table can have, and leaves the verdict to
    // columns_sound.
    const int observed = state.contains("observed_rows") ? state["observed_rows"].cast<int>() : -1;
    return tables_of(state, state, observed,
                     "a pickled Tables is damaged: its columns are not one row a day of equal "
                     "length with leap seconds of whole seconds at 00:00 UTC in date order");
}

// Returns a new table and leaves the default alone; it takes effect through table=... or
// use_tables.
std::shared_ptr<LoadedTables> load_tables(const py::object& finals, const py::object& leap_seconds,
                                          const py::object& source) {
    if (finals.is_none() && leap_seconds.is_none() && source.is_none()) {
        raise(PyExc_TypeError, "load_tables needs finals, leap_seconds or source");
    }
    // Imported on call, so the extension itself loads without epochra_iers. An exception raised
    // there, Refused included, reaches the caller unchanged. The result is a pair: the merged
    // columns with observed_rows, then the provenance fields.
    const py::tuple loaded = py::module_::import("epochra_iers")
                                 .attr("load")(compiled_columns(), finals, leap_seconds, source);
    const py::dict columns = loaded[0];
    // epochra_iers has checked the files; columns it could not make whole are its fault.
    return tables_of(columns, loaded[1], columns["observed_rows"].cast<int>(),
                     "epochra_iers gave columns that are not tables");
}

// The date is cut to its whole day before the shift to days since 1970: MJD 51544.0 less 40587 is
// 10957, which numpy shows as 2000-01-01.
py::object day_of(double mjd) {
    return numpy().attr("datetime64")(static_cast<long long>(mjd) - MJD_OF_UNIX_EPOCH, "D");
}

std::string source_text(const LoadedTables& t) {
    if (t.compiled) return "compiled";
    std::string text = t.source_file;
    // Without a package the file names stand alone.
    if (!t.source_package.empty()) {
        text += " from " + t.source_package + " " + t.source_package_version;
    }
    return text;
}

std::string repr(const LoadedTables& t) {
    const TimeTables& v = t.view;
    const auto day_text = [](double mjd) { return py::str(day_of(mjd)).cast<std::string>(); };
    // The first leap row is the starting TAI - UTC and no leap second, hence leap_rows - 1: 28
    // rows count as 27. The cast to int prints 37 where to_string of a double would give
    // 37.000000.
    return "Tables(" + source_text(t) + ": days " + day_text(v.eop_mjd[0]) + " .. " +
           day_text(v.eop_mjd[v.eop_rows - 1]) + ", observed to " +
           (v.observed_rows > 0 ? day_text(v.eop_mjd[v.observed_rows - 1]) : "none") + ", " +
           std::to_string(v.leap_rows - 1) + " leap seconds, TAI - UTC " +
           std::to_string(static_cast<int>(v.tai_minus_utc[v.leap_rows - 1])) + " s)";
}

}  // namespace

// The shared_ptr holder is what lets Python and the instants own one table together. No
// constructor is bound, so Python code gets a Tables from the functions below, from the table
// property or by unpickling.
void register_tables(py::module_& m, InstantsClass& instants) {
    py::class_<LoadedTables, std::shared_ptr<LoadedTables>> cls(m, "Tables",
                                                               R"(Leap-second and daily Earth-orientation tables.

The compiled ones, or those load_tables made from IERS files merged onto
them; immutable.  Give one to an Instants constructor (table=...) or make it
the default of new Instants with use_tables.)");
    cls.def("__repr__", &repr);
    cls.def_property_readonly(
        "first_day", [](const LoadedTables& t) { return day_of(t.view.eop_mjd[0]); },
        "The first day of the daily table (numpy.datetime64, days).");
    cls.def_property_readonly(
        "last_observed_day",
        [](const LoadedTables& t) {
            // With no observed rows the index would be -1, so None is answered instead.
            return t.view.observed_rows > 0 ? day_of(t.view.eop_mjd[t.view.observed_rows - 1])
                                            : py::none();
        },
        "The last day of observed values (numpy.datetime64, days), or None.");
    cls.def_property_readonly(
        "last_predicted_day",
        [](const LoadedTables& t) { return day_of(t.view.eop_mjd[t.view.eop_rows - 1]); },
        "The last day of the daily table, predictions included (numpy.datetime64, days).");
    cls.def_property_readonly(
        "leap_seconds", [](const LoadedTables& t) { return t.view.leap_rows - 1; },
        "How many leap seconds the table holds (from 1972 on).");
    cls.def_property_readonly("source", &source_text,
                              "\"compiled\", or the files the table was loaded from.");
    cls.def(
        "__eq__",
        [](const LoadedTables& a, py::handle b) {
            // Another type compares unequal rather than raising. Compiled tables are equal even as
            // separate objects, which unpickling can produce; a loaded table equals only itself,
            // so its unpickled copy differs from it despite holding the same values.
            if (!py::isinstance<LoadedTables>(b)) return false;
            const LoadedTables& other = b.cast<const LoadedTables&>();
            return &a == &other || (a.compiled && other.compiled);
        },
        py::arg("other"));
    // Equal objects must hash alike, which a hash by identity would break for two compiled tables,
    // so Tables cannot be a dict key or set member.
    cls.attr("__hash__") = py::none();
    // Pickled, the compiled tables are those of the receiving module; a loaded
    // table travels with its columns, so an Instants sent to another process
    // reads the same values there.
    cls.def(py::pickle(
        [](const LoadedTables& t) {
            if (!t.compiled) return state_of(t);
            py::dict state;
            // Only the presence of this key is tested on the way back, not its value.
            state["compiled"] = true;
            return state;
        },
        [](const py::dict& state) {
            if (state.contains("compiled")) return compiled_tables_copy();
            return tables_from_state(state);
        }));

    // The class is registered with a non-const holder, hence the cast. It hands out the instants'
    // own table, not a copy, and Tables binds no setter through which Python could change it.
    instants.def_property_readonly(
        "table",
        [](const Instants& self) { return std::const_pointer_cast<LoadedTables>(self.shared_tables()); },
        "The leap-second and Earth-orientation tables these instants read (an "
        "epochra_numpy.Tables), those they were made with.");
    m.def("load_tables", &load_tables, py::arg("finals") = py::none(),
          py::arg("leap_seconds") = py::none(), py::kw_only(), py::arg("source") = py::none(),
          R"(Tables made from IERS files merged onto the compiled ones.

finals: a finals2000A.all, finals2000A.data or finals2000A.daily file (daily
polar motion, UT1 - UTC and the celestial pole offsets dX, dY); leap_seconds:
Leap_Second.dat or leap-seconds.list.  Either may be omitted, which keeps
that part of the compiled tables.  source="astropy-iers-data" takes both
files from that installed package instead.

The files are checked and merged by the rules of tools/update_tables.py:
observed days compiled in stay, the file's newer days replace the
predictions and extend the table, a leap second announced after the
compiled ones is appended.  Instants made with the result give the bits of
a build whose tables were updated from the same files, on every time scale.  A file
that fails a check raises epochra_iers.Refused (a ValueError) with the
update tool's one-line message; nothing changes.  Nothing is read from the
network.)");
    m.def(
        "use_tables",
        [](const py::object& table) {
            // None has to be handled here: tables_argument would turn it into the current default
            // and so change nothing, while the null pointer stands for the compiled tables.
            set_default_tables(table.is_none() ? SharedTables() : tables_argument(table));
        },
        py::arg("table"),
        R"(Make table the tables of new Instants made without table=...; None goes back to
the compiled tables.  Instants already made keep theirs.)");
    // Gives a way to name the compiled tables in table=... while use_tables has another default in
    // force, which table=None would pick.
    m.def(
        "compiled_tables",
        []() { return std::const_pointer_cast<LoadedTables>(compiled_tables()); },
        "The tables compiled into the module.");
}

}  // namespace epochra::numpy_bindings
