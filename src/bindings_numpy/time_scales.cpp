// Instants on every time scale: TAI, TT, GPS, GST, BDT, TDB, TCG and TCB
// readings as Julian Dates, datetime64 and text; the ways in from those
// scales, from ISO 8601 text, Unix time, MJD and GPS week and seconds; and
// UTC as ERFA's quasi Julian Date, where a leap-second day has 86401 s.
//
// Instants hold UTC calendar fields, whose days have 86400 s: an instant
// inside a leap second (23:59:60.x UTC) is held as the last nanosecond of its
// day, 23:59:59.999999999.  Everything else goes in and out exactly, in whole
// nanoseconds; TDB, TCG and TCB to the nearest nanosecond.  TAI - UTC comes
// from the leap seconds of the instants' own tables: those they are made
// with, which a table loaded at run time may extend past the compiled ones.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "array/iso_columns.hpp"
#include "bindings_numpy/broadcast_columns.hpp"
#include "bindings_numpy/numpy_support.hpp"
#include "bindings_numpy/registration.hpp"
#include "bindings_numpy/time_scales.hpp"
#include "time/iso_text.hpp"
#include "time/quasi_julian_dates.hpp"
#include "time/scale_readings.hpp"
#include "util/floor_division.hpp"

namespace epochra::numpy_bindings {

TimeScale scale_argument(const std::string& name) {
    TimeScale scale{};
    if (!time_scale_from_name(name.c_str(), scale)) {
        raise(PyExc_ValueError, "scale: '" + name +
                                    "' is not one of 'utc', 'tai', 'tt', 'gps', 'gst', 'bdt', "
                                    "'tdb', 'tcg', 'tcb'");
    }
    return scale;
}

// Whether leap=... asks for ERFA's quasi Julian Date; only UTC has one.
bool erfa_leap_argument(const py::object& leap, TimeScale scale) {
    if (leap.is_none()) return false;
    if (!py::isinstance<py::str>(leap) || leap.cast<std::string>() != "erfa") {
        raise(PyExc_ValueError, "leap: expected None or 'erfa', got " +
                                    py::repr(leap).cast<std::string>());
    }
    if (scale != TimeScale::utc) {
        raise(PyExc_ValueError, "leap: 'erfa' applies to scale 'utc' only");
    }
    return true;
}

namespace {

constexpr std::int64_t NS_PER_SECOND = 1000000000;
// 1980-01-06, day 0 of GPS week 0, on the GPS clock.
constexpr std::int64_t MJD_OF_GPS_EPOCH = 44244;
constexpr std::int64_t NS_PER_WEEK = 7 * NANOSECONDS_PER_DAY;

// --- readings of stored instants ---------------------------------------------

// The reading on `scale` of instant i; false (with a fault) where the scale's
// offset cannot be formed.
bool reading_at(const Instants& self, const TimeTables& tables, std::size_t i, TimeScale scale,
                ScaleReading& out, Fault& fault) {
    const UtcDay utc = self.fields().utc_day_at(i);
    if (scale == TimeScale::utc) {
        out = {nanoseconds_of(utc), 0.0};
        return true;
    }
    if (!reading_of_tai(scale, tai_of_utc(tables, utc), out)) {
        fault.set(PyExc_ValueError,
                  at("instants", i, std::string("too far from the present for ") +
                                        time_scale_name(scale)));
        return false;
    }
    return true;
}

// f(i, reading) for every instant, without the GIL.
template <typename F>
void for_each_reading(Instants& self, TimeScale scale, F f) {
    const TimeTables& tables = self.tables();
    Fault fault;
    {
        py::gil_scoped_release release;
        in_chunks(self.size(), check_interrupts, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end && !fault; ++i) {
                ScaleReading r{};
                if (!reading_at(self, tables, i, scale, r, fault)) return;
                f(i, r);
            }
        });
    }
    fault.raise_if_set();
}

py::array julian_dates_on(Instants& self, TimeScale scale, double minus) {
    py::array_t<double> out(self.size());
    double* data = out.mutable_data();
    for_each_reading(self, scale, [&](std::size_t i, const ScaleReading& r) {
        double jd1 = 0.0, jd2 = 0.0;
        julian_date_of(r, jd1, jd2);
        data[i] = (jd1 - minus) + jd2;
    });
    return out;
}

}  // namespace

py::tuple two_part_jd_on_scale(Instants& self, TimeScale scale, bool erfa) {
    const std::size_t n = self.size();
    const TimeTables& tables = self.tables();
    py::array_t<double> jd1(n), jd2(n);
    double* day = jd1.mutable_data();
    double* fraction = jd2.mutable_data();
    for_each_reading(self, scale, [&](std::size_t i, const ScaleReading& r) {
        if (erfa) {
            const UtcDay d = utc_day_of(r.count);
            quasi_julian_date_of(tables, {d.mjd, d.nanosecond_of_day}, day[i], fraction[i]);
        } else {
            julian_date_of(r, day[i], fraction[i]);
        }
    });
    return py::make_tuple(jd1, jd2);
}

py::array datetime64_on_scale(Instants& self, TimeScale scale) {
    const std::size_t n = self.size();
    py::array_t<std::int64_t> out(n);
    std::int64_t* data = out.mutable_data();
    const Nanoseconds epoch = Nanoseconds{MJD_OF_UNIX_EPOCH} * NANOSECONDS_PER_DAY;
    constexpr Nanoseconds low = std::numeric_limits<std::int64_t>::min() + Nanoseconds{1};
    constexpr Nanoseconds high = std::numeric_limits<std::int64_t>::max();
    bool outside = false;
    std::size_t where = 0;
    for_each_reading(self, scale, [&](std::size_t i, const ScaleReading& r) {
        const Nanoseconds count = r.count + (r.sub_nanosecond >= 0.5 ? 1 : 0) - epoch;
        if (count < low || count > high) {
            if (!outside) where = i;
            outside = true;
            return;
        }
        data[i] = static_cast<std::int64_t>(count);
    });
    if (outside) {
        raise(PyExc_OverflowError,
              at("instants", where, "outside the range of datetime64[ns] (years 1678 .. 2262)"));
    }
    return out.attr("view")("datetime64[ns]");
}

py::array isoformat_on_scale(Instants& self, TimeScale scale) {
    std::vector<std::string> texts(self.size());
    for_each_reading(self, scale, [&](std::size_t i, const ScaleReading& r) {
        const UtcDay d = utc_day_of(r.count + (r.sub_nanosecond >= 0.5 ? 1 : 0));
        texts[i] = iso_text_of({d.mjd, d.nanosecond_of_day});
    });
    std::size_t width = 1;
    for (const std::string& t : texts) width = std::max(width, t.size());
    std::string bytes(texts.size() * width, '\0');
    for (std::size_t i = 0; i < texts.size(); ++i) bytes.replace(i * width, texts[i].size(), texts[i]);
    const std::string code = std::to_string(width);
    return numpy().attr("frombuffer")(py::bytes(bytes), "S" + code).attr("astype")("U" + code);
}

namespace {

// --- making instants from readings ------------------------------------------

// Stores the instant whose reading on `scale` is r into row i, through the
// leap seconds of `tables`.
bool store_reading(CalendarColumns& out, std::size_t i, TimeScale scale, const ScaleReading& r,
                   const TimeTables& tables, Fault& fault, const char* name) {
    UtcDay utc{};
    if (scale == TimeScale::utc) {
        utc = utc_day_of(r.count);
    } else {
        Nanoseconds tai = 0;
        if (!tai_of_reading(scale, r, tai)) {
            fault.set(PyExc_ValueError, at(name, i, "too far from the present for the scale"));
            return false;
        }
        utc = held_utc_day(utc_of_tai(tables, tai));
    }
    Fields f;
    if (!fields_of(utc, f)) {
        fault.set(PyExc_ValueError, at(name, i, "the year lies outside 0 .. 2147483647"));
        return false;
    }
    // fields_of gives normalised fields: stored as they stand.
    out.set(i, f);
    return true;
}

using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;

// Float64 arrays of the arguments, broadcast together; numbers only.
std::vector<Doubles> broadcast_numbers(const std::vector<std::pair<py::handle, const char*>>& args) {
    py::list arrays;
    std::string names;
    for (const auto& [value, name] : args) {
        refuse_masked(value, name);
        py::array a = numpy().attr("asarray")(value);
        const char kind = a.dtype().kind();
        if (a.size() > 0 && kind != 'i' && kind != 'u' && kind != 'f') {
            raise(PyExc_TypeError, std::string(name) + ": expected numbers, got values of dtype " +
                                       py::str(a.dtype()).cast<std::string>());
        }
        arrays.append(a);
        names += (names.empty() ? "" : ", ") + std::string(name);
    }
    py::tuple shaped;
    try {
        shaped = numpy().attr("broadcast_arrays")(*arrays);
    } catch (py::error_already_set& e) {
        if (!e.matches(PyExc_ValueError)) throw;
        raise(PyExc_ValueError, names + ": the shapes do not broadcast together");
    }
    std::vector<Doubles> out;
    for (py::handle a : shaped) out.emplace_back(numpy().attr("ravel")(a));
    // The loops read every column up to the first one's length: a broadcast
    // that answered columns of other lengths is refused, never read past.
    for (const Doubles& column : out) {
        if (column.size() != out.front().size()) {
            raise(PyExc_ValueError, names + ": the shapes do not broadcast together");
        }
    }
    return out;
}

}  // namespace

std::unique_ptr<Instants> read_on_scale(std::unique_ptr<Instants> readings, TimeScale scale,
                                        const char* name, const TimeTables& tables) {
    if (scale == TimeScale::utc) return readings;
    return build_instants(readings->size(), [&](std::size_t i, CalendarColumns& out, Fault& fault) {
        const ScaleReading r{nanoseconds_of(readings->fields().utc_day_at(i)), 0.0};
        return store_reading(out, i, scale, r, tables, fault, name);
    });
}

std::unique_ptr<Instants> from_erfa_quasi_jd(py::handle jd1, py::handle jd2,
                                             const TimeTables& tables) {
    const std::vector<Doubles> parts = broadcast_numbers({{jd1, "jd1"}, {jd2, "jd2"}});
    const double* a = parts[0].data();
    const double* b = parts[1].data();
    return build_instants(static_cast<std::size_t>(parts[0].size()),
                          [&](std::size_t i, CalendarColumns& out, Fault& fault) {
        UtcReading u{};
        if (!utc_of_quasi_julian_date(tables, a[i], b[i], u)) {
            fault.set(PyExc_ValueError,
                      at("jd1", i, "not a finite Julian Date within 10^10 days of its epoch"));
            return false;
        }
        // A leap second is held as the last nanosecond of its day.
        return store_reading(out, i, TimeScale::utc, {nanoseconds_of(held_utc_day(u)), 0.0},
                             tables, fault, "jd1");
    });
}


namespace {

// Readings from Modified Julian Dates, each day 86400 s, to the nearest nanosecond.
std::unique_ptr<Instants> from_mjd(py::handle mjd) {
    const std::vector<Doubles> days = broadcast_numbers({{mjd, "mjd"}});
    const double* d = days[0].data();
    return build_instants(static_cast<std::size_t>(days[0].size()),
                          [&](std::size_t i, CalendarColumns& out, Fault& fault) {
        Nanoseconds ns = 0;
        if (!nanoseconds_of_julian_date(MJD_OFFSET, d[i], ns)) {
            fault.set(PyExc_ValueError, at("mjd", i, "not a finite date within 10^10 days"));
            return false;
        }
        // A UTC reading: stored as it stands, no leap second read.
        return store_reading(out, i, TimeScale::utc, {ns, 0.0}, compiled_time_tables(), fault,
                             "mjd");
    });
}

// Whole nanoseconds nearest to seconds (a half rounds up); false when not finite or beyond 10^11 s.
bool nanoseconds_of_seconds(double seconds, Nanoseconds& out) {
    if (!(std::fabs(seconds) < 1e11 * 86400.0)) return false;
    const double whole = std::floor(seconds);
    out = static_cast<Nanoseconds>(static_cast<std::int64_t>(whole)) * NS_PER_SECOND +
          static_cast<std::int64_t>(std::floor((seconds - whole) * 1e9 + 0.5));
    return true;
}

// Seconds as whole nanoseconds: integers exactly, floats to the nearest.
struct SecondsColumn {
    py::array array;
    bool integers = false;
    std::size_t size() const { return static_cast<std::size_t>(array.size()); }
    bool at(std::size_t i, Nanoseconds& out) const {
        if (integers) {
            out = static_cast<Nanoseconds>(static_cast<const std::int64_t*>(array.data())[i]) *
                  NS_PER_SECOND;
            return true;
        }
        return nanoseconds_of_seconds(static_cast<const double*>(array.data())[i], out);
    }
};

SecondsColumn seconds_column(py::handle value, const char* name) {
    refuse_masked(value, name);
    py::array a = numpy().attr("ravel")(numpy().attr("asarray")(value));
    const char kind = a.dtype().kind();
    SecondsColumn c;
    if (kind == 'i' || (kind == 'u' && a.dtype().itemsize() < 8)) {
        c.array = py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>(a);
        c.integers = true;
    } else if (kind == 'f' || a.size() == 0) {
        c.array = Doubles(a);
    } else {
        raise(PyExc_TypeError, std::string(name) + ": expected numbers, got values of dtype " +
                                   py::str(a.dtype()).cast<std::string>());
    }
    return c;
}

std::unique_ptr<Instants> from_unix(py::handle seconds) {
    const SecondsColumn s = seconds_column(seconds, "seconds");
    const Nanoseconds epoch = Nanoseconds{MJD_OF_UNIX_EPOCH} * NANOSECONDS_PER_DAY;
    return build_instants(s.size(), [&](std::size_t i, CalendarColumns& out, Fault& fault) {
        Nanoseconds ns = 0;
        if (!s.at(i, ns)) {
            fault.set(PyExc_ValueError, at("seconds", i, "not a finite number of seconds"));
            return false;
        }
        // A UTC reading: stored as it stands, no leap second read.
        return store_reading(out, i, TimeScale::utc, {epoch + ns, 0.0}, compiled_time_tables(),
                             fault, "seconds");
    });
}

std::unique_ptr<Instants> from_gps(py::handle week, py::handle seconds,
                                   const TimeTables& tables) {
    refuse_masked(week, "week");
    refuse_masked(seconds, "seconds");
    py::array w = numpy().attr("asarray")(week);
    if (w.dtype().kind() == 'O') {
        // Python integers beyond 64 bits come as objects: say so, as for any field.
        try {
            w = numpy().attr("asarray")(week, "int64");
        } catch (py::error_already_set& e) {
            // Anything but an integer too wide stays an object, refused below.
            if (e.matches(PyExc_OverflowError)) {
                raise(PyExc_OverflowError, "week: a value does not fit a signed 64-bit integer");
            }
        }
    }
    if (w.size() > 0 && w.dtype().kind() != 'i' && w.dtype().kind() != 'u') {
        raise(PyExc_TypeError, "week: expected integers, got values of dtype " +
                                   py::str(w.dtype()).cast<std::string>());
    }
    py::tuple shaped;
    try {
        shaped = numpy().attr("broadcast_arrays")(w, numpy().attr("asarray")(seconds));
    } catch (py::error_already_set& e) {
        if (!e.matches(PyExc_ValueError)) throw;
        raise(PyExc_ValueError, "week, seconds: the shapes do not broadcast together");
    }
    const py::array_t<std::int64_t, py::array::c_style | py::array::forcecast> weeks(
        numpy().attr("ravel")(shaped[0]));
    const SecondsColumn s = seconds_column(shaped[1], "seconds");
    if (static_cast<std::size_t>(weeks.size()) != s.size()) {
        raise(PyExc_ValueError, "week, seconds: the shapes do not broadcast together");
    }
    const std::int64_t* wk = weeks.data();
    const Nanoseconds epoch = Nanoseconds{MJD_OF_GPS_EPOCH} * NANOSECONDS_PER_DAY;
    return build_instants(s.size(), [&](std::size_t i, CalendarColumns& out, Fault& fault) {
        Nanoseconds ns = 0;
        if (!s.at(i, ns) || wk[i] < -(std::int64_t{1} << 40) || wk[i] > (std::int64_t{1} << 40)) {
            fault.set(PyExc_ValueError, at("seconds", i, "not a finite GPS week and seconds"));
            return false;
        }
        return store_reading(out, i, TimeScale::gps,
                             {epoch + Nanoseconds{wk[i]} * NS_PER_WEEK + ns, 0.0}, tables, fault,
                             "seconds");
    });
}

// --- ISO 8601 text ---------------------------------------------------------------

[[noreturn]] void raise_iso_failure(const IsoOutcome& outcome, const py::object& text) {
    const std::size_t row = outcome.index;
    switch (outcome.failure) {
        case IsoFailure::text:
            raise(PyExc_ValueError, at("strings", row, py::repr(text).cast<std::string>() + ": " +
                                                           outcome.reason));
        case IsoFailure::too_far:
            raise(PyExc_ValueError, at("strings", row, "too far from the present for the scale"));
        case IsoFailure::year_outside:
        case IsoFailure::none:
            break;
    }
    raise(PyExc_ValueError, at("strings", row, "the year lies outside 0 .. 2147483647"));
}

// Texts of a list or tuple read per block, whose items are still in the
// cache when they are read.
constexpr std::size_t TEXTS_PER_BLOCK = 2048;

// A list or tuple of str, read with the GIL held: the characters are the
// interpreter's, and a list may change whenever another thread runs.  An ASCII
// str is read in the bytes CPython keeps it in, any other as its UTF-8 (which
// the reader refuses).  As the items are found every one is checked to be a
// str, so a TypeError anywhere comes before a ValueError.
std::unique_ptr<Instants> from_iso_sequence(py::handle strings, TimeScale scale,
                                            const TimeTables& tables) {
    const std::size_t n = static_cast<std::size_t>(PySequence_Fast_GET_SIZE(strings.ptr()));
    CalendarColumns columns;
    columns.resize(n);
    std::array<const char*, TEXTS_PER_BLOCK> text{};
    std::array<std::size_t, TEXTS_PER_BLOCK> length{};
    IsoTexts texts;
    texts.layout = IsoTexts::Layout::spans;
    texts.text = text.data();
    texts.length = length.data();
    IsoOutcome outcome;
    for (std::size_t begin = 0; begin < n; begin += TEXTS_PER_BLOCK) {
        if (begin % CHUNK == 0 && begin != 0) {
            // A signal handler runs Python, which may change the list.
            if (PyErr_CheckSignals() != 0) throw py::error_already_set();
            if (static_cast<std::size_t>(PySequence_Fast_GET_SIZE(strings.ptr())) != n) {
                raise(PyExc_RuntimeError, "strings: the list changed size while it was read");
            }
        }
        PyObject* const* items = PySequence_Fast_ITEMS(strings.ptr());
        const std::size_t count = std::min(TEXTS_PER_BLOCK, n - begin);
        for (std::size_t k = 0; k < count; ++k) {
            PyObject* item = items[begin + k];
            if (!PyUnicode_Check(item)) {
                raise(PyExc_TypeError,
                      at("strings", begin + k,
                         "expected str, got " +
                             py::str(py::type::handle_of(item).attr("__name__")).cast<std::string>()));
            }
            if (PyUnicode_IS_COMPACT_ASCII(item)) {
                text[k] = static_cast<const char*>(PyUnicode_DATA(item));
                length[k] = static_cast<std::size_t>(PyUnicode_GET_LENGTH(item));
                continue;
            }
            Py_ssize_t size = 0;
            text[k] = PyUnicode_AsUTF8AndSize(item, &size);
            if (text[k] == nullptr) throw py::error_already_set();
            length[k] = static_cast<std::size_t>(size);
        }
        if (outcome.failure == IsoFailure::none) {
            outcome = read_iso_columns(texts, count, scale, columns, begin, tables);
        }
    }
    if (outcome.failure != IsoFailure::none) {
        raise_iso_failure(outcome, py::reinterpret_borrow<py::object>(PySequence_Fast_GET_ITEM(
                                       strings.ptr(), static_cast<Py_ssize_t>(outcome.index))));
    }
    return instants_of(std::move(columns));
}

// An array of str or bytes (or anything numpy makes one of), read in its own
// buffer without the GIL.
std::unique_ptr<Instants> from_iso_array(py::handle strings, TimeScale scale,
                                         const TimeTables& tables) {
    refuse_masked(strings, "strings");
    py::array array = numpy().attr("ravel")(numpy().attr("asarray")(strings));
    const char kind = array.dtype().kind();
    if (kind != 'U' && kind != 'S') {
        if (array.size() != 0) {
            raise(PyExc_TypeError, "strings: expected str or bytes, got values of dtype " +
                                       py::str(array.dtype()).cast<std::string>());
        }
    }
    array = numpy().attr("ascontiguousarray")(array);
    const std::size_t n = static_cast<std::size_t>(array.size());
    const char* base = static_cast<const char*>(array.data());
    IsoTexts texts;
    texts.layout = kind == 'U' ? IsoTexts::Layout::ucs4 : IsoTexts::Layout::bytes;
    texts.itemsize = static_cast<std::size_t>(array.itemsize());
    CalendarColumns columns;
    columns.resize(n);
    IsoOutcome outcome;
    {
        py::gil_scoped_release release;
        in_chunks(n, check_interrupts, [&](std::size_t begin, std::size_t end) {
            if (outcome.failure != IsoFailure::none) return;
            texts.base = base + begin * texts.itemsize;
            outcome = read_iso_columns(texts, end - begin, scale, columns, begin, tables);
        });
    }
    if (outcome.failure != IsoFailure::none) {
        raise_iso_failure(outcome, array.attr("__getitem__")(outcome.index).attr("item")());
    }
    return instants_of(std::move(columns));
}

// The instants of the texts, read through the leap seconds of the tables
// they are to carry: the day of a 23:59:60 and TAI - UTC of the other scales.
std::unique_ptr<Instants> from_iso(py::handle strings, const std::string& scale_name,
                                   const SharedTables& tables) {
    const TimeScale scale = scale_argument(scale_name);
    if (py::isinstance<py::list>(strings) || py::isinstance<py::tuple>(strings)) {
        return on_tables(from_iso_sequence(strings, scale, tables->view), tables);
    }
    return on_tables(from_iso_array(strings, scale, tables->view), tables);
}

}  // namespace

namespace {

py::array to_unix(Instants& self) {
    py::array_t<double> out(self.size());
    double* data = out.mutable_data();
    const Nanoseconds epoch = Nanoseconds{MJD_OF_UNIX_EPOCH} * NANOSECONDS_PER_DAY;
    for_each_reading(self, TimeScale::utc, [&](std::size_t i, const ScaleReading& r) {
        const auto [seconds, rest] = floor_divmod<Nanoseconds>(r.count - epoch, NS_PER_SECOND);
        data[i] = static_cast<double>(seconds) + static_cast<double>(rest) * 1e-9;
    });
    return out;
}

py::tuple gps_week_seconds(Instants& self) {
    const std::size_t n = self.size();
    py::array_t<std::int64_t> weeks(n);
    py::array_t<double> seconds(n);
    std::int64_t* w = weeks.mutable_data();
    double* s = seconds.mutable_data();
    const Nanoseconds epoch = Nanoseconds{MJD_OF_GPS_EPOCH} * NANOSECONDS_PER_DAY;
    for_each_reading(self, TimeScale::gps, [&](std::size_t i, const ScaleReading& r) {
        const auto [week, rest] = floor_divmod<Nanoseconds>(r.count - epoch, NS_PER_WEEK);
        w[i] = static_cast<std::int64_t>(week);
        // Whole seconds and the nanoseconds apart: the sum is the double nearest.
        s[i] = static_cast<double>(rest / NS_PER_SECOND) +
               static_cast<double>(rest % NS_PER_SECOND) * 1e-9;
    });
    return py::make_tuple(weeks, seconds);
}

}  // namespace

void register_time_scales(InstantsClass& cls) {
    for (const TimeScaleInfo& d : TIME_SCALES) {
        if (d.description == nullptr) continue;  // jd_utc ... are quantity columns
        const TimeScale scale = d.scale;
        cls.def_property_readonly(
            (std::string("jd_") + d.name).c_str(),
            [scale](Instants& self) { return julian_dates_on(self, scale, 0.0); },
            (std::string("Julian Date, ") + d.description +
             " (days).  float64, a new array on every read; two_part_jd keeps every digit.")
                .c_str());
        cls.def_property_readonly(
            (std::string("mjd_") + d.name).c_str(),
            [scale](Instants& self) { return julian_dates_on(self, scale, MJD_OFFSET); },
            (std::string("Modified Julian Date, ") + d.description +
             " (days).  float64, a new array on every read.")
                .c_str());
    }

    cls.def_static(
        "from_iso",
        [](py::handle strings, const std::string& scale, const py::object& table) {
            return from_iso(strings, scale, tables_argument(table));
        },
        py::arg("strings"), py::arg("scale") = "utc", py::kw_only(),
        py::arg("table") = py::none(),
        R"(Instants from ISO 8601 text read on a time scale.

strings is a list or tuple of str, or an array of str or bytes.  Each is
YYYY-MM-DD or YYYY-DDD (day of the year), optionally followed by 'T' or a
space and hh:mm:ss with 0 to 9 fraction digits, then an optional 'Z'.  On
scale "utc", 23:59:60.x is accepted at the end of a day with a leap second
and is held as the last nanosecond of that day, 23:59:59.999999999 (Instants
count every UTC day as 86400 s); elsewhere a second 60 is refused.  Text that
does not parse raises ValueError naming its index and the text.  table as for
Instants().)");
    cls.def_static(
        "from_unix",
        [](py::handle seconds, const py::object& table) {
            return on_tables(from_unix(seconds), table);
        },
        py::arg("seconds"), py::kw_only(), py::arg("table") = py::none(),
                   R"(UTC instants from Unix time: seconds since 1970-01-01T00:00:00 UTC.

POSIX time, like datetime64: every day 86400 s, no leap seconds counted.
Integers are exact; floats are taken to the nearest nanosecond.  table as for
Instants().)");
    cls.def_static(
        "from_mjd",
        [](py::handle mjd, const std::string& scale, const py::object& table) {
            const TimeScale s = scale_argument(scale);
            const SharedTables tables = tables_argument(table);
            return on_tables(read_on_scale(from_mjd(mjd), s, "mjd", tables->view), tables);
        },
        py::arg("mjd"), py::arg("scale") = "utc", py::kw_only(), py::arg("table") = py::none(),
        "Instants from Modified Julian Dates on a time scale (JD - 2400000.5), to the nearest "
        "nanosecond; table as for Instants().");
    cls.def_static(
        "from_gps",
        [](py::handle week, py::handle seconds, const py::object& table) {
            const SharedTables tables = tables_argument(table);
            return on_tables(from_gps(week, seconds, tables->view), tables);
        },
        py::arg("week"), py::arg("seconds"), py::kw_only(), py::arg("table") = py::none(),
                   R"(Instants from GPS week numbers and seconds of the week.

Week 0 began 1980-01-06T00:00:00 GPS; weeks are not wrapped at 1024.
Integer seconds are exact, floats are taken to the nearest nanosecond.  table as
for Instants().)");
    cls.def("to_unix", &to_unix,
            "Unix time of each instant, float64 seconds since 1970-01-01T00:00:00 UTC (POSIX: "
            "days of 86400 s).");
    cls.def("gps_week_seconds", &gps_week_seconds,
            "GPS week (int64) and seconds of the week (float64) of each instant.");
}

}  // namespace epochra::numpy_bindings
