// The ways to make Instants: calendar fields, two-part Julian Dates,
// datetime64 values, epochra's own values, evenly spaced sequences and the
// clock.  Every instant is stored as normalised calendar fields; every path
// that starts from a count of time works in whole nanoseconds, exactly.

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "array/date_time_array.hpp"
#include "bindings/constructed_values.hpp"
#include "bindings_numpy/numpy_support.hpp"
#include "bindings_numpy/registration.hpp"
#include "bindings_numpy/time_scales.hpp"
#include "time/exact_instants.hpp"
#include "time/sequences.hpp"

namespace epochra::numpy_bindings {

namespace {

constexpr const char* FIELD_NAMES[7] = {"year",   "month",  "day",       "hour",
                                        "minute", "second", "nanosecond"};
constexpr std::int64_t INT32_LOW = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t INT32_HIGH = std::numeric_limits<std::int32_t>::max();

std::string dtype_text(const py::array& a) { return py::str(a.dtype()).cast<std::string>(); }

std::string type_name(py::handle value) {
    return py::str(py::type::handle_of(value).attr("__name__")).cast<std::string>();
}

// The field a carry overflowed, from normalise_carries' message ("... 'minute' ...").
std::string field_named_in(const std::string& message) {
    const std::size_t open = message.find('\'');
    const std::size_t close = open == std::string::npos ? open : message.find('\'', open + 1);
    if (close == std::string::npos) return "fields";
    return message.substr(open + 1, close - open - 1);
}

const char* const CARRY_TEXT =
    "the carry from the field below takes it past the signed 32-bit range";

// The civil date of the day before, kept: instants mostly follow one another
// within a day.
struct LastDay {
    bool valid = false;
    std::int64_t mjd = 0;
    CivilDate date{};

    const CivilDate& of(std::int64_t day) {
        if (!valid || day != mjd) {
            valid = true;
            mjd = day;
            date = civil_date_of(day);
        }
        return date;
    }
};

// Stores instant i from a count of nanoseconds; `name` is the argument it came from.
bool store_nanoseconds(CalendarColumns& columns, std::size_t i, Nanoseconds count, Fault& fault,
                       const char* name, LastDay& last) {
    Fields f;
    const UtcDay day = utc_day_of(count);
    if (!fields_of(day, last.of(day.mjd), f)) {
        fault.set(PyExc_ValueError, at(name, i, "the year lies outside 0 .. 2147483647"));
        return false;
    }
    columns.set_normalised(i, f.year, f.month, f.day, f.hour, f.minute, f.second, f.nanosecond);
    return true;
}

// Broadcasts the arrays against each other; the error names the arguments.
py::tuple broadcast(const py::list& arrays, const std::string& names) {
    try {
        return numpy().attr("broadcast_arrays")(*arrays);
    } catch (py::error_already_set& e) {
        if (!e.matches(PyExc_ValueError)) throw;
        std::string shapes;
        for (py::handle a : arrays) {
            shapes += (shapes.empty() ? "" : ", ") + py::str(a.attr("shape")).cast<std::string>();
        }
        raise(PyExc_ValueError, names + ": the shapes " + shapes + " do not broadcast together");
    }
}

// An array of the argument with one of the dtype kinds allowed.
py::array numbers(py::handle value, const char* name, const char* kinds, const char* expected) {
    py::array a = numpy().attr("asarray")(value);
    const char kind = a.dtype().kind();
    // [] has dtype float64, but holds no float.
    if (a.size() == 0 && kind == 'f') return numpy().attr("zeros")(a.attr("shape"), "int64");
    if (std::string(kinds).find(kind) == std::string::npos) {
        raise(PyExc_TypeError, std::string(name) + ": expected " + expected + ", got " +
                                   (kind == 'f' ? "floats (" + dtype_text(a) + ")"
                                                : "values of dtype " + dtype_text(a)));
    }
    return a;
}

// --- datetime64 and timedelta64 -------------------------------------------

// A datetime64 or timedelta64 unit as nanoseconds: value * multiply / divide.
struct Scale {
    Nanoseconds multiply;
    std::int64_t divide;
};

// The scale of the array's unit; Y and M have none (calendar units).
bool scale_of(const py::array& a, Scale& scale, std::string& unit) {
    py::tuple data = numpy().attr("datetime_data")(a.dtype());
    unit = data[0].cast<std::string>();
    const std::int64_t count = data[1].cast<std::int64_t>();
    static const std::array<std::pair<const char*, Scale>, 13> UNITS = {{
        {"W", {Nanoseconds{7} * NANOSECONDS_PER_DAY, 1}},
        {"D", {NANOSECONDS_PER_DAY, 1}},
        {"h", {3600000000000LL, 1}},
        {"m", {60000000000LL, 1}},
        {"s", {1000000000LL, 1}},
        {"ms", {1000000LL, 1}},
        {"us", {1000LL, 1}},
        {"\xce\xbcs", {1000LL, 1}},  // micro sign
        {"ns", {1, 1}},
        {"ps", {1, 1000LL}},
        {"fs", {1, 1000000LL}},
        {"as", {1, 1000000000LL}},
        {"generic", {1, 1}},
    }};
    for (const auto& [name, s] : UNITS) {
        if (unit == name) {
            scale = {s.multiply * count, s.divide};
            return true;
        }
    }
    return false;
}

constexpr std::int64_t NAT = std::numeric_limits<std::int64_t>::min();

Nanoseconds floor_divide(Nanoseconds n, std::int64_t d) {
    const Nanoseconds q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

// datetime64 values as int64 counts in a unit with a scale; years and months
// are first turned into days by numpy, exactly.
py::array_t<std::int64_t> datetime_counts(py::array a, Scale& scale) {
    std::string unit;
    if (!scale_of(a, scale, unit)) {
        a = a.attr("astype")("datetime64[D]");
        scale_of(a, scale, unit);
    }
    return py::array_t<std::int64_t>(
        numpy().attr("ascontiguousarray")(a.attr("ravel")()).attr("view")("int64"));
}

Nanoseconds since_mjd_zero(std::int64_t value, const Scale& scale) {
    const Nanoseconds scaled = static_cast<Nanoseconds>(value) * scale.multiply;
    return (scale.divide == 1 ? scaled : floor_divide(scaled, scale.divide)) +
           Nanoseconds{MJD_OF_UNIX_EPOCH} * NANOSECONDS_PER_DAY;
}

// One instant given as an epochra.DateTime or a numpy.datetime64.
Nanoseconds instant_argument(py::handle value, const char* name) {
    if (py::isinstance(value, epochra_module().attr("DateTime"))) {
        std::array<std::int32_t, 7> f{};
        for (int k = 0; k < 7; ++k) f[k] = value.attr(FIELD_NAMES[k]).cast<std::int32_t>();
        DateTime d(DateTime::FieldsOnly{}, f[0], f[1], f[2], f[3], f[4], f[5], f[6]);
        try {
            normalise_carries(d);
        } catch (const std::overflow_error& e) {
            raise(PyExc_OverflowError,
                  std::string(name) + "." + field_named_in(e.what()) + ": " + CARRY_TEXT);
        }
        return nanoseconds_of(exact_utc_day(d));
    }
    py::array a = numpy().attr("asarray")(value);
    if (a.dtype().kind() != 'M' || a.ndim() != 0) {
        raise(PyExc_TypeError, std::string(name) +
                                   ": expected an epochra.DateTime or a numpy.datetime64, got " +
                                   type_name(value));
    }
    Scale scale{};
    const py::array_t<std::int64_t> counts = datetime_counts(a, scale);
    const std::int64_t v = counts.at(0);
    if (v == NAT) raise(PyExc_ValueError, std::string(name) + ": NaT is not an instant");
    const Nanoseconds ns = since_mjd_zero(v, scale);
    Fields f;
    if (!fields_of(utc_day_of(ns), f)) {
        raise(PyExc_ValueError, std::string(name) + ": the year lies outside 0 .. 2147483647");
    }
    return ns;
}

// A step given as a numpy.timedelta64 of a fixed unit, in whole nanoseconds.
Nanoseconds step_argument(py::handle value) {
    py::array a = numpy().attr("asarray")(value);
    if (a.dtype().kind() != 'm' || a.ndim() != 0) {
        raise(PyExc_TypeError, "step: expected a numpy.timedelta64, got " + type_name(value));
    }
    Scale scale{};
    std::string unit;
    if (!scale_of(a, scale, unit) || unit == "generic") {
        raise(PyExc_ValueError,
              "step: the unit '" + unit +
                  "' has no fixed length; give one such as numpy.timedelta64(10, 's')");
    }
    const std::int64_t v =
        py::array_t<std::int64_t>(a.attr("reshape")(1).attr("view")("int64")).at(0);
    if (v == NAT) raise(PyExc_ValueError, "step: NaT is not a step");
    const Nanoseconds exact = static_cast<Nanoseconds>(v) * scale.multiply;
    if (exact % scale.divide != 0) {
        raise(PyExc_ValueError, "step: not a whole number of nanoseconds");
    }
    if (exact == 0) raise(PyExc_ValueError, "step: must not be zero");
    return exact / scale.divide;
}

// --- constructors ----------------------------------------------------------

std::unique_ptr<Instants> from_fields(const std::array<py::object, 7>& args) {
    py::list arrays;
    for (int k = 0; k < 7; ++k) arrays.append(numbers(args[k], FIELD_NAMES[k], "iu", "integers"));
    const py::tuple shaped =
        broadcast(arrays, "year, month, day, hour, minute, second, nanosecond");
    // int32 fields are read where they stand; other integers as int64.
    std::array<py::array, 7> columns;
    std::array<bool, 7> narrow{};
    std::size_t n = 0;
    for (int k = 0; k < 7; ++k) {
        py::array a = numpy().attr("ravel")(shaped[k]);
        // Unsigned 64-bit values past 2^63 would wrap in int64: catch them first.
        if (a.dtype().kind() == 'u' && a.dtype().itemsize() == 8 && a.size() > 0) {
            py::array big = numpy().attr("flatnonzero")(a.attr("__gt__")(INT32_HIGH));
            if (big.size() > 0) {
                const auto i = py::array_t<std::int64_t>(big.attr("astype")("int64")).at(0);
                raise(PyExc_OverflowError,
                      at(FIELD_NAMES[k], static_cast<std::size_t>(i),
                         py::str(a.attr("__getitem__")(i)).cast<std::string>() +
                             " does not fit a signed 32-bit integer"));
            }
        }
        narrow[k] = a.dtype().is(py::dtype::of<std::int32_t>());
        if (narrow[k]) {
            columns[k] = py::array_t<std::int32_t, py::array::c_style | py::array::forcecast>(a);
        } else {
            columns[k] = py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>(a);
        }
        n = static_cast<std::size_t>(a.size());
    }
    std::array<const void*, 7> data{};
    for (int k = 0; k < 7; ++k) data[k] = columns[k].data();
    return build_instants(n, [&](std::size_t i, CalendarColumns& out, Fault& fault) {
        std::array<std::int32_t, 7> f{};
        for (int k = 0; k < 7; ++k) {
            const std::int64_t v = narrow[k] ? static_cast<const std::int32_t*>(data[k])[i]
                                             : static_cast<const std::int64_t*>(data[k])[i];
            if (v < INT32_LOW || v > INT32_HIGH) {
                fault.set(PyExc_OverflowError,
                          at(FIELD_NAMES[k], i,
                             std::to_string(v) + " does not fit a signed 32-bit integer"));
                return false;
            }
            f[k] = static_cast<std::int32_t>(v);
        }
        try {
            out.set_normalised(i, f[0], f[1], f[2], f[3], f[4], f[5], f[6]);
        } catch (const std::overflow_error& e) {
            fault.set(PyExc_OverflowError, at(field_named_in(e.what()), i, CARRY_TEXT));
            return false;
        }
        return true;
    });
}

std::unique_ptr<Instants> from_jd(py::handle jd1, py::handle jd2) {
    py::list arrays;
    arrays.append(numbers(jd1, "jd1", "iuf", "numbers"));
    arrays.append(numbers(jd2, "jd2", "iuf", "numbers"));
    const py::tuple shaped = broadcast(arrays, "jd1, jd2");
    using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;
    const Doubles a(numpy().attr("ravel")(shaped[0]));
    const Doubles b(numpy().attr("ravel")(shaped[1]));
    const double* first = a.data();
    const double* second = b.data();
    LastDay last_day;
    return build_instants(static_cast<std::size_t>(a.size()), [&](std::size_t i,
                                                                  CalendarColumns& out,
                                                                  Fault& fault) {
        Nanoseconds ns = 0;
        if (!nanoseconds_of_julian_date(first[i], second[i], ns)) {
            const bool jd1_bad = !std::isfinite(first[i]) || std::fabs(first[i]) > 1e10;
            fault.set(PyExc_ValueError,
                      at(jd1_bad ? "jd1" : "jd2", i,
                         "not a finite Julian Date within 10^10 days of its epoch"));
            return false;
        }
        return store_nanoseconds(out, i, ns, fault, "jd1", last_day);
    });
}

std::unique_ptr<Instants> from_datetime64(py::handle values) {
    py::array a = numpy().attr("asarray")(values);
    if (a.dtype().kind() != 'M') {
        raise(PyExc_TypeError,
              "values: expected numpy.datetime64 values, got values of dtype " + dtype_text(a));
    }
    Scale scale{};
    const py::array_t<std::int64_t> counts = datetime_counts(a, scale);
    const std::int64_t* data = counts.data();
    LastDay last_day;
    return build_instants(static_cast<std::size_t>(counts.size()), [&](std::size_t i,
                                                                       CalendarColumns& out,
                                                                       Fault& fault) {
        if (data[i] == NAT) {
            fault.set(PyExc_ValueError, at("values", i, "NaT is not an instant"));
            return false;
        }
        return store_nanoseconds(out, i, since_mjd_zero(data[i], scale), fault, "values", last_day);
    });
}

std::unique_ptr<Instants> linspace(py::handle start, py::handle stop, std::int64_t n) {
    const Nanoseconds first = instant_argument(start, "start");
    const Nanoseconds last = instant_argument(stop, "stop");
    if (n < 0) raise(PyExc_ValueError, "n: must not be negative, got " + std::to_string(n));
    const Nanoseconds span = last - first;
    // 2 k span must fit 128 bits: spans of up to 2^85 ns (10^9 years) and
    // counts below 2^40.
    constexpr Nanoseconds WIDEST = Nanoseconds{1} << 85;
    if (span >= WIDEST || span <= -WIDEST || n >= (std::int64_t{1} << 40)) {
        raise(PyExc_ValueError, "n: too many instants over so long a span");
    }
    const Nanoseconds intervals = n > 1 ? n - 1 : 1;
    // Element k at first + k * span / (n - 1), to the nearest nanosecond.
    LastDay last_day;
    return build_instants(static_cast<std::size_t>(n), [&](std::size_t k, CalendarColumns& out,
                                                           Fault& fault) {
        const Nanoseconds offset = floor_divide(2 * static_cast<Nanoseconds>(k) * span + intervals,
                                                static_cast<std::int64_t>(2 * intervals));
        return store_nanoseconds(out, k, first + offset, fault, "start", last_day);
    });
}

std::unique_ptr<Instants> arange(py::handle start, py::handle stop, py::handle step) {
    const Nanoseconds first = instant_argument(start, "start");
    const Nanoseconds last = instant_argument(stop, "stop");
    const Nanoseconds every = step_argument(step);
    // As numpy.arange: ceil((stop - start) / step) elements, none when the
    // step leads away from stop.
    const Nanoseconds span = last - first;
    Nanoseconds count = 0;
    if (span > 0 && every > 0) count = (span + every - 1) / every;
    if (span < 0 && every < 0) count = (span + every + 1) / every;
    constexpr Nanoseconds MOST = Nanoseconds{1} << 40;
    if (count > MOST) {
        raise(PyExc_ValueError, "step: the sequence would hold more than 2^40 instants");
    }
    LastDay last_day;
    return build_instants(static_cast<std::size_t>(count), [&](std::size_t k, CalendarColumns& out,
                                                               Fault& fault) {
        return store_nanoseconds(out, k, first + static_cast<Nanoseconds>(k) * every, fault,
                                 "start", last_day);
    });
}

std::unique_ptr<Instants> now_instant() {
    const DateTime d = now();
    CalendarColumns columns;
    columns.resize(1);
    columns.set_normalised(0, d.year, d.month, d.day, d.hour, d.minute, d.second, d.nanosecond);
    return instants_of(std::move(columns));
}

// The fields of an epochra.DateTime through its attributes.
std::array<std::int32_t, 7> date_time_fields(py::handle d) {
    std::array<std::int32_t, 7> f{};
    for (int k = 0; k < 7; ++k) f[k] = d.attr(FIELD_NAMES[k]).cast<std::int32_t>();
    return f;
}

bool store_fields(CalendarColumns& out, std::size_t i, const std::array<std::int32_t, 7>& f,
                  Fault& fault, const char* name) {
    try {
        out.set_normalised(i, f[0], f[1], f[2], f[3], f[4], f[5], f[6]);
    } catch (const std::overflow_error& e) {
        fault.set(PyExc_OverflowError,
                  at(name, i,
                     std::string("field ") + field_named_in(e.what()) + ": " + CARRY_TEXT));
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<Instants> instants_from_epochra(py::handle value, const char* name) {
    const py::module_ epochra = epochra_module();
    const py::object date_time = epochra.attr("DateTime");
    if (py::isinstance(value, date_time)) {
        CalendarColumns columns;
        columns.resize(1);
        Fault fault;
        store_fields(columns, 0, date_time_fields(value), fault, name);
        fault.raise_if_set();
        return instants_of(std::move(columns));
    }
    // A DateTimeArray is read in C++ when both modules share pybind11's type
    // registry (the same pybind11 build), which they normally do.
    if (py::isinstance(value, epochra.attr("DateTimeArray")) &&
        py::detail::get_type_info(typeid(DateTimeArray)) != nullptr) {
        const DateTimeArray& array = value.cast<const DateTimeArray&>();
        return build_instants(array.datetimes.size(), [&](std::size_t i, CalendarColumns& out,
                                                          Fault& fault) {
            const DateTime& d = array.datetimes[i];
            return store_fields(out, i,
                                {d.year, d.month, d.day, d.hour, d.minute, d.second, d.nanosecond},
                                fault, name);
        });
    }
    if (!py::isinstance<py::sequence>(value) || py::isinstance<py::str>(value) ||
        py::isinstance<py::bytes>(value)) {
        raise(PyExc_TypeError, std::string(name) +
                                   ": expected an epochra.DateTime, an epochra.DateTimeArray or a "
                                   "sequence of epochra.DateTime, got " +
                                   type_name(value));
    }
    const py::sequence items = py::reinterpret_borrow<py::sequence>(value);
    const std::size_t n = items.size();
    CalendarColumns columns;
    columns.resize(n);
    Fault fault;
    for (std::size_t i = 0; i < n && !fault; ++i) {
        if (i % CHUNK == 0 && i != 0 && PyErr_CheckSignals() != 0) throw py::error_already_set();
        const py::object item = items[i];
        if (!py::isinstance(item, date_time)) {
            raise(PyExc_TypeError,
                  at(name, i, "expected an epochra.DateTime, got " + type_name(item)));
        }
        store_fields(columns, i, date_time_fields(item), fault, name);
    }
    fault.raise_if_set();
    return instants_of(std::move(columns));
}

void register_constructors(InstantsClass& cls) {
    cls.def(py::init([](py::object year, py::object month, py::object day, py::object hour,
                        py::object minute, py::object second, py::object nanosecond) {
                return from_fields({year, month, day, hour, minute, second, nanosecond});
            }),
            py::arg("year"), py::arg("month"), py::arg("day"), py::arg("hour") = 0,
            py::arg("minute") = 0, py::arg("second") = 0, py::arg("nanosecond") = 0,
            R"(UTC instants from calendar fields.

Each argument is an integer or an array-like of integers; they are broadcast
against each other and flattened.  Each instant is normalised exactly as
epochra.DateTime normalises it (upward carries of the time of day only).
Floats raise TypeError; a value or carry beyond the signed 32-bit range
raises OverflowError naming the field and the index.)");

    cls.def_static(
        "from_jd",
        [](py::handle jd1, py::handle jd2, const std::string& scale, const py::object& leap) {
            const TimeScale s = scale_argument(scale);
            if (erfa_leap_argument(leap, s)) return from_erfa_quasi_jd(jd1, jd2);
            return read_on_scale(from_jd(jd1, jd2), s, "jd1");
        },
        py::arg("jd1"), py::arg("jd2") = 0.0, py::arg("scale") = "utc",
        py::arg("leap") = py::none(),
        R"(Instants from a Julian Date in two parts, jd1 + jd2, on a time scale.

The sum is taken exactly and rounded to the nearest nanosecond (a half
rounds up).  The parts are array-likes of numbers, broadcast together.
scale: "utc", "tai", "tt", "gps", "gst", "bdt", "tdb", "tcg" or "tcb"; a
TDB or TCB date is turned into TT by iteration, to the nanosecond.
leap="erfa" (scale "utc" only) reads ERFA's quasi Julian Date, in which a
day that ends with a leap second has 86401 s; an instant within the leap
second is held as the last nanosecond of its day.)");
    cls.def_static(
        "from_datetime64",
        [](py::handle values, const std::string& scale) {
            const TimeScale s = scale_argument(scale);
            return read_on_scale(from_datetime64(values), s, "values");
        },
        py::arg("values"), py::arg("scale") = "utc",
        R"(Instants from numpy.datetime64 values of any unit, exactly, read on a time scale.

The values are readings of a clock on scale "utc" (the default, as
datetime64 counts: every day 86400 s), "tai", "tt", "gps", "gst", "bdt",
"tdb", "tcg" or "tcb".  Units finer than a nanosecond are floored to it; NaT
raises ValueError naming its index.)");
    cls.def_static(
        "from_epochra", [](py::handle value) { return instants_from_epochra(value, "value"); },
        py::arg("value"),
        "Instants from an epochra.DateTime, an epochra.DateTimeArray or a sequence of "
        "epochra.DateTime, from their calendar fields.");
    cls.def_static("linspace", &linspace, py::arg("start"), py::arg("stop"), py::arg("n"),
                   R"(n instants evenly spaced from start to stop, both included.

start and stop are epochra.DateTime or numpy.datetime64.  The spacing is
exact in integer nanoseconds of UTC time of day (days of 86400 s), each
element rounded to the nearest nanosecond.)");
    cls.def_static("arange", &arange, py::arg("start"), py::arg("stop"), py::arg("step"),
                   R"(Instants from start towards stop, stop excluded, every step.

start and stop are epochra.DateTime or numpy.datetime64; step is a
numpy.timedelta64 of a fixed unit (not years or months).  Exact in integer
nanoseconds, with numpy.arange's meaning: ceil((stop - start) / step)
elements, none when the step leads away from stop.)");
    cls.def_static("now", &now_instant, "The current instant, UTC, from the system clock.");
}

}  // namespace epochra::numpy_bindings
