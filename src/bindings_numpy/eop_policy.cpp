// The Earth-orientation policy: the process-wide actions, the check every
// call that hands out Earth-orientation values makes, and its messages.

#include "bindings_numpy/eop_policy.hpp"

#include <cstdio>
#include <string>

#include "array/instant_readings.hpp"
#include "bindings_numpy/registration.hpp"
#include "time/exact_instants.hpp"

namespace epochra::numpy_bindings {

namespace {

enum class Action { ignore, warn, raise };

// Two separate rules with one action each: outside for instants beyond the table's rows, stale for
// those within it but too far past the last observed day.
struct Policy {
    Action outside = Action::warn;
    // The IERS's own expected error of predicted UT1 - UTC reaches about
    // 8.5 ms (4 m of Earth rotation at the equator) 90 days past the last
    // observed day, and keeps growing: past that a tracking user is owed a
    // word, while the weeks and months of predictions ahead of a fresh table,
    // the everyday case, stay quiet.
    Action stale = Action::warn;
    long long stale_days = 90;
};

// Process-wide; read and changed with the GIL held.
Policy policy;

// Kept for the life of the process (never released at exit).
py::handle warning_class, error_class;

const char* action_name(Action a) {
    return a == Action::warn ? "warn" : a == Action::raise ? "raise" : "ignore";
}

// Only the three exact lower-case strings are accepted. Any other string, and any object that is
// not a string, falls through to the ValueError, which names the argument and shows the value's
// repr.
Action action_argument(const py::handle value, const char* name) {
    if (py::isinstance<py::str>(value)) {
        const std::string text = value.cast<std::string>();
        if (text == "warn") return Action::warn;
        if (text == "raise") return Action::raise;
        if (text == "ignore") return Action::ignore;
    }
    raise(PyExc_ValueError, std::string(name) + ": " + py::repr(value).cast<std::string>() +
                                " is not one of 'warn', 'raise', 'ignore'");
}

// Writes a Modified Julian Date as a calendar day, so 60000 becomes 2023-02-25.
std::string day_text(std::int64_t mjd) {
    const CivilDate date = civil_date_of(mjd);
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(date.year),
                  date.month, date.day);
    return text;
}

// Strictly later: equal moments give false, so an instant exactly on a limit is still within it.
// The nanoseconds decide only when the days are the same.
bool later(const UtcDay& a, const UtcDay& b) {
    return a.mjd != b.mjd ? a.mjd > b.mjd : a.nanosecond_of_day > b.nanosecond_of_day;
}

// Needs the GIL. Under Python's warning filters a warning may itself become an exception;
// PyErr_WarnEx then returns nonzero with the error already set, and it has to be thrown on as a
// C++ exception.
void act(Action action, const std::string& message) {
    if (action == Action::raise) {
        PyErr_SetString(error_class.ptr(), message.c_str());
        throw py::error_already_set();
    }
    if (action == Action::warn && PyErr_WarnEx(warning_class.ptr(), message.c_str(), 1) != 0) {
        throw py::error_already_set();
    }
}

// The keys are the keyword names of set_eop_policy, so the dict it returns can be passed back with
// ** to restore the settings.
py::dict policy_dict(const Policy& p) {
    py::dict d;
    d["outside"] = action_name(p.outside);
    d["stale"] = action_name(p.stale);
    d["stale_days"] = p.stale_days;
    return d;
}

// The policy with the given entries changed (None: kept).
Policy changed(Policy p, const py::object& outside, const py::object& stale,
               const py::object& stale_days) {
    // p is the caller's copy, so an exception from any of the three entries leaves the policy in
    // force untouched.
    if (!outside.is_none()) p.outside = action_argument(outside, "outside");
    if (!stale.is_none()) p.stale = action_argument(stale, "stale");
    if (!stale_days.is_none()) {
        // Integers are recognised by __index__, which a float lacks, so 90.0 is refused. A bool
        // does have it and is excluded by name, or True would mean one day.
        if (!PyIndex_Check(stale_days.ptr()) || py::isinstance<py::bool_>(stale_days) ||
            stale_days.cast<long long>() < 0) {
            raise(PyExc_ValueError, "stale_days: " + py::repr(stale_days).cast<std::string>() +
                                        " is not a whole number of days >= 0");
        }
        p.stale_days = stale_days.cast<long long>();
    }
    return p;
}

py::dict set_policy(const py::object& outside, const py::object& stale,
                    const py::object& stale_days) {
    // The new policy is complete before anything is assigned, so one bad argument changes none of
    // the settings.
    const Policy next = changed(policy, outside, stale, stale_days);
    py::dict before = policy_dict(policy);
    policy = next;
    return before;
}

// `with epochra_numpy.eop_policy(...)`: the policy changed for the block,
// then restored.
struct PolicyBlock {
    // The arguments are kept as given and resolved on entry, against the policy in force at that
    // time; saved has no meaning until then.
    py::object outside, stale, stale_days;
    Policy saved;
};

}  // namespace

bool reads_eop(Quantity q) { return quantity_info(q).reads_daily_table; }

bool reads_eop(ModelQuantity q) { return model_quantity_info(q).reads_daily_table; }

bool reads_eop(FrameInputs inputs) {
    // Quantities and model quantities are numbered separately, so each kind has its own scan. The
    // answer is true at the first one that the inputs read and that comes from the daily table.
    for (int k = 0; k < QUANTITY_COUNT; ++k) {
        if (inputs.reads(static_cast<Quantity>(k)) && reads_eop(static_cast<Quantity>(k))) {
            return true;
        }
    }
    for (int k = 0; k < MODEL_QUANTITY_COUNT; ++k) {
        const ModelQuantity q = static_cast<ModelQuantity>(k);
        if (inputs.reads(q) && reads_eop(q)) return true;
    }
    return false;
}

void check_eop_argument(const py::object& eop) {
    if (!eop.is_none()) action_argument(eop, "eop");
}

void check_eop(Instants& instants, const py::object& eop) {
    // A copy, because the GIL is released below and another thread may change the process-wide
    // policy meanwhile; the whole call then follows one set of rules.
    Policy p = policy;
    // The call's own action stands for both rules, while stale_days still comes from the
    // process-wide policy.
    if (!eop.is_none()) p.outside = p.stale = action_argument(eop, "eop");
    // Comes after the argument is parsed, so a bad eop is refused even for zero instants. Without
    // instants there is no span to compare.
    if (instants.size() == 0 || (p.outside == Action::ignore && p.stale == Action::ignore)) return;
    std::pair<UtcDay, UtcDay> span;
    {
        py::gil_scoped_release release;
        // The earliest and latest instants are enough to rule out the usual case; the instants are
        // counted one by one only when an end of the span crosses a limit.
        span = instants.day_span();
    }
    const std::string of_n = " of " + std::to_string(instants.size()) + " instants";
    const TimeTables& tables = instants.tables();
    const std::int64_t first_row = static_cast<std::int64_t>(tables.eop_mjd[0]);
    const std::int64_t last_row = static_cast<std::int64_t>(tables.eop_mjd[tables.eop_rows - 1]);
    // The table ends at 0h of its last row's day, so an instant at that midnight is inside and one
    // a nanosecond later is outside.
    const UtcDay table_end{last_row, 0};
    if (p.outside != Action::ignore && (span.first.mjd < first_row || later(span.second, table_end))) {
        std::size_t n = 0;
        {
            py::gil_scoped_release release;
            n = count_outside_eop_table(instants.fields(), tables, check_interrupts);
        }
        // This rule acts before the stale one, so if both apply and the action is "raise", the
        // error is about the table's range.
        act(p.outside, std::to_string(n) + of_n +
                           " lie outside the daily Earth-orientation table (" +
                           day_text(first_row) + " .. " + day_text(last_row) +
                           "); the nearest end row is held for them");
    }
    // Without observed rows there is no day to measure from, and the index below would fall before
    // the table, so the rule is skipped.
    if (p.stale != Action::ignore && tables.observed_rows > 0) {
        const std::int64_t observed =
            static_cast<std::int64_t>(tables.eop_mjd[tables.observed_rows - 1]);
        // With a last observed day of 60000 and stale_days 90, the limit is 0h of day 60090: an
        // instant exactly there passes, any later one counts.
        const UtcDay limit{observed + p.stale_days, 0};
        if (later(span.second, limit)) {
            // Those outside the table are the other rule's.
            std::size_t n = 0;
            {
                py::gil_scoped_release release;
                n = count_after_up_to(instants.fields(), limit, table_end, check_interrupts);
            }
            // The count can be 0 although the span passes the limit, when the only late instants
            // lie beyond table_end and so belong to the outside rule.
            if (n > 0) {
                act(p.stale, std::to_string(n) + of_n + " lie more than " +
                                 std::to_string(p.stale_days) +
                                 " days past the last observed day of the Earth-orientation "
                                 "table (" + day_text(observed) +
                                 "); their values are predictions");
            }
        }
    }
}

// Creates the two exception classes, which act needs before it can warn or raise, then binds the
// functions and the with-block that change the policy.
void register_eop_policy(py::module_& m) {
    const py::module_ builtins = py::module_::import("builtins");
    py::dict in_module;
    in_module["__module__"] = "epochra_numpy";
    in_module["__doc__"] = "Instants reach past the daily Earth-orientation table, or far past "
                           "its last observed day (see set_eop_policy).";
    // Calls Python's type(name, bases, dict) to make the class. release() gives up the owning
    // object without dropping its reference, so the static handle stays valid.
    warning_class = builtins.attr("type")("EopWarning",
                                          py::make_tuple(builtins.attr("UserWarning")), in_module)
                        .release();
    // type() copies the dict it is given, so the entry can be rewritten for the second class
    // without changing the first.
    in_module["__doc__"] = "Raised instead of EopWarning under the action \"raise\".";
    error_class = builtins.attr("type")("EopRangeError",
                                        py::make_tuple(builtins.attr("ValueError")), in_module)
                      .release();
    m.attr("EopWarning") = warning_class;
    m.attr("EopRangeError") = error_class;

    m.def("set_eop_policy", &set_policy, py::kw_only(), py::arg("outside") = py::none(),
          py::arg("stale") = py::none(), py::arg("stale_days") = py::none(),
          R"(Set, process-wide, what happens when instants reach past the daily
Earth-orientation table; returns the settings before, as a dict.

outside: for instants before the table's first day or after its last,
which take the nearest end row.  stale: for instants more than stale_days
whole days past the last observed day (predictions far ahead).  Each
action is "warn" (one EopWarning per call, naming how many instants and
the table's days), "raise" (EopRangeError) or "ignore".  Defaults:
outside="warn", stale="warn", stale_days=90.  None keeps a setting.)");
    m.def("get_eop_policy", [] { return policy_dict(policy); },
          "The process-wide Earth-orientation settings: a dict of outside, stale and "
          "stale_days.");

    py::class_<PolicyBlock>(m, "eop_policy", R"(A with-block under other Earth-orientation settings:

with epochra_numpy.eop_policy(outside="raise"): ...  The arguments are
set_eop_policy's; the settings before are restored on leaving.  The
settings are process-wide, not per thread.)")
        .def(py::init([](const py::object& outside, const py::object& stale,
                         const py::object& stale_days) {
                 // The result is thrown away: the call is made for its checks, so a wrong setting
                 // fails where the block object is built and not later on entry.
                 changed(policy, outside, stale, stale_days);  // refuses bad settings at once
                 return PolicyBlock{outside, stale, stale_days, Policy{}};
             }),
             py::kw_only(), py::arg("outside") = py::none(), py::arg("stale") = py::none(),
             py::arg("stale_days") = py::none())
        .def("__enter__",
             [](PolicyBlock& block) {
                 // Settings left as None come from the policy at entry, not from when the object
                 // was built. The policy is assigned last, so a failure here leaves it as it was.
                 const Policy inside =
                     changed(policy, block.outside, block.stale, block.stale_days);
                 block.saved = policy;
                 policy = inside;
             })
        .def("__exit__", [](PolicyBlock& block, const py::args&) {
            // Puts back the whole policy saved on entry, which also undoes any set_eop_policy call
            // made inside the block.
            policy = block.saved;
            // Returning false lets an exception raised in the block carry on to the caller.
            return false;
        });
}

}  // namespace epochra::numpy_bindings
