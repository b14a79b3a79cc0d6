// The ways to make Instants: calendar fields, two-part Julian Dates,
// datetime64 values, epochra's own values, evenly spaced sequences and the
// clock.  Every instant is stored as normalised calendar fields; every path
// that starts from a count of time works in whole nanoseconds, exactly.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>
#include <stdexcept>
#include <string>

#include "array/date_time_array.hpp"
#include "array/instants_from_counts.hpp"
#include "bindings/constructed_values.hpp"
#include "bindings_numpy/broadcast_columns.hpp"
#include "bindings_numpy/numpy_support.hpp"
#include "bindings_numpy/registration.hpp"
#include "bindings_numpy/time_scales.hpp"
#include "time/exact_instants.hpp"
#include "time/sequences.hpp"
#include "util/floor_division.hpp"

namespace epochra::numpy_bindings {

namespace {

constexpr const char* const* FIELD_NAMES = CALENDAR_FIELD_NAMES.data();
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

// Stores instant i from a count of nanoseconds; `name` is the argument it came from.
bool store_nanoseconds(CalendarColumns& columns, std::size_t i, Nanoseconds count, Fault& fault,
                       const char* name, LastDay& last) {
    if (store_count(columns, i, count, last)) return true;
    fault.set(PyExc_ValueError, at(name, i, YEAR_RANGE_TEXT));
    return false;
}

// Stores instant i from its exact UTC day, already found.
bool store_day(CalendarColumns& columns, std::size_t i, const UtcDay& day, Fault& fault,
               const char* name, LastDay& last) {
    Fields f;
    if (!fields_of(day, last.of(day.mjd), f)) {
        fault.set(PyExc_ValueError, at(name, i, YEAR_RANGE_TEXT));
        return false;
    }
    // fields_of's fields are normalised already: stored as they are.
    columns.set(i, f);
    return true;
}

// The array with its bytes in this machine's order: the values are read
// from memory as they lie.
py::array native_order(py::array a) {
    if (!a.dtype().attr("isnative").cast<bool>()) {
        a = a.attr("astype")(a.dtype().attr("newbyteorder")("="));
    }
    return a;
}

template <typename T>
T load(const char* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// --- integer fields ------------------------------------------------------------

// Reads the integer at p, of one dtype, as a 32-bit field; false when it does not fit.
using FieldReader = bool (*)(const char* p, std::int32_t& out);
// The integer at p as text, for the message.
using FieldText = std::string (*)(const char* p);

template <typename T>
bool field_of(const char* p, std::int32_t& out) {
    const T value = load<T>(p);
    if constexpr (std::is_signed_v<T>) {
        const std::int64_t wide = value;
        if (wide < INT32_LOW || wide > INT32_HIGH) return false;
    } else {
        const std::uint64_t wide = value;
        if (wide > static_cast<std::uint64_t>(INT32_HIGH)) return false;
    }
    out = static_cast<std::int32_t>(value);
    return true;
}

template <typename T>
std::string text_of(const char* p) {
    return std::to_string(load<T>(p));
}

// Reads `count` integers of one dtype, elements first .. first + count - 1 of
// an axis whose elements lie `step` bytes apart from `data`, as 32-bit fields
// into out; false when any does not fit (out is then partly written).
using BlockReader = bool (*)(const char* data, py::ssize_t step, std::size_t first,
                             std::size_t count, std::int32_t* out);

template <typename T>
bool fits_32_bits(T value) {
    if constexpr (std::is_signed_v<T>) {
        if constexpr (sizeof(T) <= 4) return true;
        const std::int64_t wide = value;
        return wide >= INT32_LOW && wide <= INT32_HIGH;
    } else {
        if constexpr (sizeof(T) < 4) return true;
        const std::uint64_t wide = value;
        return wide <= static_cast<std::uint64_t>(INT32_HIGH);
    }
}

template <typename T>
bool block_of(const char* data, py::ssize_t step, std::size_t first, std::size_t count,
              std::int32_t* out) {
    // Every value checked, none skipped, so the loop has no early exit and
    // the contiguous case vectorises.
    bool fit = true;
    if (step == static_cast<py::ssize_t>(sizeof(T))) {
        const char* p = data + first * sizeof(T);
        for (std::size_t j = 0; j < count; ++j) {
            const T value = load<T>(p + j * sizeof(T));
            fit &= fits_32_bits(value);
            out[j] = static_cast<std::int32_t>(value);
        }
    } else {
        for (std::size_t j = 0; j < count; ++j) {
            const T value = load<T>(data + static_cast<py::ssize_t>(first + j) * step);
            fit &= fits_32_bits(value);
            out[j] = static_cast<std::int32_t>(value);
        }
    }
    return fit;
}

struct IntegerColumn {
    FieldReader read = nullptr;
    FieldText text = nullptr;
    BlockReader block = nullptr;
};

template <typename T>
IntegerColumn integer_column() {
    return {&field_of<T>, &text_of<T>, &block_of<T>};
}

// The reader of an integer array's dtype (native byte order).
IntegerColumn integer_column_of(const py::array& a) {
    const bool is_signed = a.dtype().kind() == 'i';
    switch (a.dtype().itemsize()) {
        case 1: return is_signed ? integer_column<std::int8_t>() : integer_column<std::uint8_t>();
        case 2: return is_signed ? integer_column<std::int16_t>() : integer_column<std::uint16_t>();
        case 4: return is_signed ? integer_column<std::int32_t>() : integer_column<std::uint32_t>();
        case 8: return is_signed ? integer_column<std::int64_t>() : integer_column<std::uint64_t>();
        default: return {};
    }
}

// Python integers too large for any NumPy integer make an array of objects:
// the first of them is named as too large, not as an object.
void refuse_huge_integers(const py::array& a, const char* name) {
    std::size_t k = 0;
    for (py::handle item : py::iter(a.attr("flat"))) {
        if (PyLong_Check(item.ptr())) {
            int overflow = 0;
            PyLong_AsLongLongAndOverflow(item.ptr(), &overflow);
            if (PyErr_Occurred()) throw py::error_already_set();
            if (overflow != 0) {
                raise(PyExc_OverflowError,
                      at(name, k, py::str(item).cast<std::string>() +
                                      " does not fit a signed 32-bit integer"));
            }
        }
        ++k;
    }
}

// An array of the argument with one of the dtype kinds allowed, in native
// byte order.
py::array numbers(py::handle value, const char* name, const char* kinds, const char* expected) {
    refuse_masked(value, name);
    py::array a = array_of(value);
    const char kind = a.dtype().kind();
    // [] has dtype float64, but holds no float.
    if (a.size() == 0 && kind == 'f') {
        return py::array_t<std::int64_t>(std::vector<py::ssize_t>(a.shape(), a.shape() + a.ndim()));
    }
    if (kind == 'O' && std::string(kinds).find('i') != std::string::npos) {
        refuse_huge_integers(a, name);
    }
    if (std::string(kinds).find(kind) == std::string::npos) {
        raise(PyExc_TypeError, std::string(name) + ": expected " + expected + ", got " +
                                   (kind == 'f' ? "floats (" + dtype_text(a) + ")"
                                                : "values of dtype " + dtype_text(a)));
    }
    return native_order(a);
}

// --- datetime64 and timedelta64 -------------------------------------------

constexpr std::int64_t NAT = std::numeric_limits<std::int64_t>::min();

// A datetime64 or timedelta64 unit as nanoseconds: value * multiply / divide.
struct Scale {
    Nanoseconds multiply;
    std::int64_t divide;
};

// The scale of the array's unit, read from its dtype ("<M8[3h]": 3 hours;
// "<m8": generic); Y and M have none (calendar units).
bool scale_of(const py::array& a, Scale& scale, std::string& unit) {
    const std::string text = a.dtype().attr("str").cast<std::string>();
    const std::size_t open = text.find('[');
    const std::size_t close = text.rfind(']');
    std::int64_t count = 1;
    if (open == std::string::npos || close == std::string::npos || close < open) {
        unit = "generic";
    } else {
        std::size_t letters = open + 1;
        if (letters < close && text[letters] >= '0' && text[letters] <= '9') {
            count = 0;
            // NumPy's multipliers are C ints: below 2^31.
            for (; letters < close && text[letters] >= '0' && text[letters] <= '9'; ++letters) {
                count = count * 10 + (text[letters] - '0');
                if (count > INT32_HIGH) return false;
            }
        }
        unit = text.substr(letters, close - letters);
    }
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
            if (count < 1) return false;
            scale = {s.multiply * count, s.divide};
            return true;
        }
    }
    return false;
}

// numpy turns years and months into days in 64 bits and wraps, silently,
// far beyond any year of 32 bits: such values are first moved (in a copy) to
// one just as far out, 2^40 years, which turns into days without wrapping
// and is then refused at its index like any other.
py::array without_wrapping_years(py::array a) {
    const std::string text = a.dtype().attr("str").cast<std::string>();
    std::int64_t count = 1;
    const std::size_t open = text.find('[');
    for (std::size_t k = open + 1; open != std::string::npos && k < text.size() &&
                                   text[k] >= '0' && text[k] <= '9';
         ++k) {
        count = (k == open + 1 ? 0 : count * 10) + (text[k] - '0');
        if (count > INT32_HIGH) break;
    }
    const bool months = text.find("M]") != std::string::npos;
    const std::int64_t limit = (std::int64_t{1} << (months ? 44 : 40)) / std::max<std::int64_t>(count, 1);
    py::array copy = a.attr("copy")();  // C-contiguous
    auto* values = static_cast<std::int64_t*>(copy.mutable_data());
    for (py::ssize_t i = 0; i < copy.size(); ++i) {
        if (values[i] != NAT && (values[i] > limit || values[i] < -limit)) {
            values[i] = values[i] > 0 ? limit : -limit;
        }
    }
    return copy;
}

// datetime64 values in this machine's byte order and a unit of fixed length,
// with that unit's scale: years and months are first turned into days by
// numpy, exactly.
py::array datetime_values(py::array a, Scale& scale) {
    a = native_order(a);
    std::string unit;
    if (!scale_of(a, scale, unit)) {
        a = native_order(without_wrapping_years(a).attr("astype")("datetime64[D]"));
        if (!scale_of(a, scale, unit)) {
            raise(PyExc_TypeError, "datetime64 values of an unknown unit '" + unit + "'");
        }
    }
    return a;
}

// The count of nanoseconds from MJD 0 of a datetime64 count; false when it
// lies too far away to be an instant of these fields at all.
bool since_mjd_zero(std::int64_t value, const Scale& scale, Nanoseconds& out) {
    const Nanoseconds count = value;
    const Nanoseconds most = FARTHEST / scale.multiply;
    if (count > most || count < -most) return false;
    const Nanoseconds scaled = count * scale.multiply;
    out = (scale.divide == 1 ? scaled : floor_div<Nanoseconds>(scaled, scale.divide)) +
          Nanoseconds{MJD_OF_UNIX_EPOCH} * NANOSECONDS_PER_DAY;
    return true;
}

// A unit that divides the day into whole units of whole nanoseconds (ns ..
// D), as units per day and nanoseconds per unit; per_day 0 for the others
// (weeks, units below a nanosecond, multiples that do not divide a day).
struct DayDivision {
    std::int64_t per_day = 0;
    std::int64_t nanoseconds = 0;
};

DayDivision day_division_of(const Scale& scale) {
    if (scale.divide != 1 || scale.multiply <= 0 || scale.multiply > NANOSECONDS_PER_DAY) {
        return {};
    }
    const std::int64_t unit = static_cast<std::int64_t>(scale.multiply);
    if (NANOSECONDS_PER_DAY % unit != 0) return {};
    return {NANOSECONDS_PER_DAY / unit, unit};
}

// Days from the Unix epoch beyond this many are left to the general path,
// which refuses them (they lie far outside the years of 32 bits); within it
// the day from MJD 0 fits 64 bits with room to spare.
constexpr std::int64_t FARTHEST_DAY = std::int64_t{1} << 50;

// The exact UTC day and nanosecond of a datetime64 count, by one floor
// division in 64 bits: the same day and nanosecond as since_mjd_zero and
// utc_day_of give, without 128-bit products.  False where the unit does not
// divide the day (per_day 0) or the count lies too far out; the general path
// takes those.  Inline, so that a caller that passes a per_day known when
// compiled divides by a constant (a multiplication) rather than by a value
// read at run time.
inline bool exact_day_of(std::int64_t value, std::int64_t per_day, std::int64_t unit_nanoseconds,
                         UtcDay& out) {
    if (per_day == 0) return false;
    // The truncating quotient and remainder stepped to the floor: days *
    // per_day is never formed, which could leave int64 near its ends.
    std::int64_t days = value / per_day;
    std::int64_t units = value % per_day;
    if (units < 0) {
        units += per_day;
        --days;
    }
    if (days > FARTHEST_DAY || days < -FARTHEST_DAY) return false;
    out = {days + MJD_OF_UNIX_EPOCH, units * unit_nanoseconds};
    return true;
}

// One instant given as an epochra.DateTime or a numpy.datetime64, within
// the years 0 .. 2^31 - 1.
Nanoseconds instant_argument(py::handle value, const char* name) {
    Nanoseconds ns = 0;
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
        ns = nanoseconds_of(exact_utc_day(d));
    } else {
        refuse_masked(value, name);
        py::array a = array_of(value);
        if (a.dtype().kind() != 'M' || a.ndim() != 0) {
            raise(PyExc_TypeError, std::string(name) +
                                       ": expected an epochra.DateTime or a numpy.datetime64, "
                                       "got " +
                                       type_name(value));
        }
        Scale scale{};
        a = datetime_values(a, scale);
        const std::int64_t v = load<std::int64_t>(static_cast<const char*>(a.data()));
        if (v == NAT) raise(PyExc_ValueError, std::string(name) + ": NaT is not an instant");
        if (!since_mjd_zero(v, scale, ns)) {
            raise(PyExc_ValueError, std::string(name) + ": " + YEAR_RANGE_TEXT);
        }
    }
    Fields f;
    if (!within_reach(ns) || !fields_of(utc_day_of(ns), f)) {
        raise(PyExc_ValueError, std::string(name) + ": " + YEAR_RANGE_TEXT);
    }
    return ns;
}

// A step given as a numpy.timedelta64 of a fixed unit, in whole nanoseconds.
Nanoseconds step_argument(py::handle value) {
    refuse_masked(value, "step");
    py::array a = array_of(value);
    if (a.dtype().kind() != 'm' || a.ndim() != 0) {
        raise(PyExc_TypeError, "step: expected a numpy.timedelta64, got " + type_name(value));
    }
    a = native_order(a);
    const std::int64_t v = load<std::int64_t>(static_cast<const char*>(a.data()));
    if (v == NAT) raise(PyExc_ValueError, "step: NaT is not a step");
    Scale scale{};
    std::string unit;
    if (!scale_of(a, scale, unit) || unit == "generic") {
        raise(PyExc_ValueError,
              "step: the unit '" + unit +
                  "' has no fixed length; give one such as numpy.timedelta64(10, 's')");
    }
    if (v == 0) raise(PyExc_ValueError, "step: must not be zero");
    // A step longer than any span between two instants gives start alone:
    // beyond that, its length does not matter.
    const Nanoseconds count = v;
    const Nanoseconds most = FARTHEST / scale.multiply;
    if (count > most) return FARTHEST;
    if (count < -most) return -FARTHEST;
    const Nanoseconds exact = count * scale.multiply;
    if (exact % scale.divide != 0) {
        raise(PyExc_ValueError, "step: not a whole number of nanoseconds");
    }
    return exact / scale.divide;
}

// --- constructors ----------------------------------------------------------

// The instants of fields given along one axis (or as single values), read a
// block of each field at a time in its own dtype; null when a field does not
// fit 32 bits or a carry overflows, for the caller's loop to report.
std::unique_ptr<Instants> fields_along(std::size_t n, const std::array<IntegerColumn, 7>& readers,
                                       const std::vector<const char*>& data,
                                       const std::vector<py::ssize_t>& step) {
    constexpr std::size_t BLOCK = 512;
    CalendarColumns columns;
    columns.resize(n);
    bool clean = true;
    {
        py::gil_scoped_release release;
        in_chunks(n, check_interrupts, [&](std::size_t begin, std::size_t end) {
            std::array<std::array<std::int32_t, BLOCK>, 7> f;
            for (std::size_t first = begin; first < end && clean; first += BLOCK) {
                const std::size_t count = std::min(BLOCK, end - first);
                for (std::size_t k = 0; k < 7; ++k) {
                    clean = readers[k].block(data[k], step[k], first, count, f[k].data()) && clean;
                }
                if (!clean) return;
                try {
                    for (std::size_t j = 0; j < count; ++j) {
                        columns.set_normalised(first + j, f[0][j], f[1][j], f[2][j], f[3][j],
                                               f[4][j], f[5][j], f[6][j]);
                    }
                } catch (const std::overflow_error&) {
                    clean = false;
                }
            }
        });
    }
    if (!clean) return nullptr;
    return instants_of(std::move(columns));
}

std::unique_ptr<Instants> from_fields(const std::array<py::object, 7>& args) {
    std::vector<py::array> arrays;
    std::array<IntegerColumn, 7> readers;
    for (int k = 0; k < 7; ++k) {
        py::array a = numbers(args[k], FIELD_NAMES[k], "iu", "integers");
        readers[k] = integer_column_of(a);
        if (readers[k].read == nullptr) {
            raise(PyExc_TypeError, std::string(FIELD_NAMES[k]) +
                                       ": expected integers, got values of dtype " +
                                       dtype_text(a));
        }
        arrays.push_back(std::move(a));
    }
    // Each field is read where it lies, in its own dtype: a field given as
    // one number is not copied out to every instant.
    const BroadcastColumns fields(std::move(arrays),
                                  "year, month, day, hour, minute, second, nanosecond");
    std::vector<const char*> data;
    std::vector<py::ssize_t> step;
    if (fields.one_axis(data, step)) {
        std::unique_ptr<Instants> made = fields_along(fields.size(), readers, data, step);
        if (made) return made;
        // A field that does not fit or a carry that overflows: the loop below
        // finds the first and names it.
    }
    BroadcastColumns::Cursor cursor(fields);
    return build_instants(fields.size(), [&](std::size_t i, CalendarColumns& out, Fault& fault) {
        cursor.seek(i);
        std::array<std::int32_t, 7> f{};
        for (std::size_t k = 0; k < 7; ++k) {
            const char* p = cursor.at(k);
            if (!readers[k].read(p, f[k])) {
                fault.set(PyExc_OverflowError,
                          at(FIELD_NAMES[k], i,
                             readers[k].text(p) + " does not fit a signed 32-bit integer"));
                return false;
            }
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
    // As float64, each in its own shape (a copy only where the dtype differs).
    using Doubles = py::array_t<double, py::array::forcecast>;
    std::vector<py::array> arrays;
    arrays.push_back(Doubles(numbers(jd1, "jd1", "iuf", "numbers")));
    arrays.push_back(Doubles(numbers(jd2, "jd2", "iuf", "numbers")));
    const BroadcastColumns parts(std::move(arrays), "jd1, jd2");
    BroadcastColumns::Cursor cursor(parts);
    LastDay last_day;
    return build_instants(parts.size(), [&](std::size_t i, CalendarColumns& out, Fault& fault) {
        cursor.seek(i);
        const double first = load<double>(cursor.at(0));
        const double second = load<double>(cursor.at(1));
        return store_nanoseconds(out, i, count_of_julian_date(first, second, i), fault, "jd1",
                                 last_day);
    });
}

std::unique_ptr<Instants> from_datetime64(py::handle values) {
    return instants_from_datetime64(values, "values");
}

// The instants of the sequence fill(columns, between) makes, without the GIL.
template <typename Fill>
std::unique_ptr<Instants> sequence(Fill fill) {
    CalendarColumns columns;
    {
        py::gil_scoped_release release;
        fill(columns, check_interrupts);
    }
    return instants_of(std::move(columns));
}

std::unique_ptr<Instants> linspace(py::handle start, py::handle stop, std::int64_t n) {
    const Nanoseconds first = instant_argument(start, "start");
    const Nanoseconds last = instant_argument(stop, "stop");
    return sequence([&](CalendarColumns& columns, const BetweenChunks& between) {
        fill_linspace(first, last, n, columns, between);
    });
}

std::unique_ptr<Instants> arange(py::handle start, py::handle stop, py::handle step) {
    const Nanoseconds first = instant_argument(start, "start");
    const Nanoseconds last = instant_argument(stop, "stop");
    const Nanoseconds every = step_argument(step);
    return sequence([&](CalendarColumns& columns, const BetweenChunks& between) {
        fill_arange(first, last, every, columns, between);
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

// Stores instant i from the datetime64 count v: by the exact day where the
// unit divides the day (per_day units of unit_nanoseconds), otherwise through
// the count of nanoseconds.
inline bool store_datetime64(std::int64_t v, std::int64_t per_day, std::int64_t unit_nanoseconds,
                             const Scale& scale, CalendarColumns& out, std::size_t i, Fault& fault,
                             const char* name, LastDay& last_day) {
    if (v == NAT) {
        fault.set(PyExc_ValueError, at(name, i, "NaT is not an instant"));
        return false;
    }
    UtcDay day;
    if (exact_day_of(v, per_day, unit_nanoseconds, day)) {
        return store_day(out, i, day, fault, name, last_day);
    }
    Nanoseconds ns = 0;
    if (!since_mjd_zero(v, scale, ns)) {
        fault.set(PyExc_ValueError, at(name, i, YEAR_RANGE_TEXT));
        return false;
    }
    return store_nanoseconds(out, i, ns, fault, name, last_day);
}

// datetime64 counts along one axis: count values from `data`, `step` bytes apart.
struct Along {
    const char* data;
    py::ssize_t step;
    std::size_t count;
    DayDivision unit;
    Scale scale;
    const char* name;
};

// The instants of the counts; PER_DAY, where not 0, is the unit's per_day,
// known when compiled.
template <std::int64_t PER_DAY>
std::unique_ptr<Instants> datetime64_along(const Along& along) {
    const std::int64_t per_day = PER_DAY != 0 ? PER_DAY : along.unit.per_day;
    const std::int64_t unit_nanoseconds =
        PER_DAY != 0 ? NANOSECONDS_PER_DAY / PER_DAY : along.unit.nanoseconds;
    LastDay last_day;
    return build_instants(along.count, [&](std::size_t i, CalendarColumns& out, Fault& fault) {
        const std::int64_t v =
            load<std::int64_t>(along.data + static_cast<py::ssize_t>(i) * along.step);
        return store_datetime64(v, per_day, unit_nanoseconds, along.scale, out, i, fault,
                                along.name, last_day);
    });
}

}  // namespace

std::unique_ptr<Instants> instants_from_datetime64(py::handle values, const char* name) {
    refuse_masked(values, name);
    py::array a = array_of(values);
    if (a.dtype().kind() != 'M') {
        raise(PyExc_TypeError, std::string(name) +
                                   ": expected numpy.datetime64 values, got values of dtype " +
                                   dtype_text(a));
    }
    Scale scale{};
    a = datetime_values(a, scale);
    std::vector<py::array> one;
    one.push_back(a);
    const BroadcastColumns counts(std::move(one), name);
    const DayDivision whole_days = day_division_of(scale);
    std::vector<const char*> data;
    std::vector<py::ssize_t> step;
    if (counts.one_axis(data, step)) {
        // The units of most datetime64 values, each with its own constant divisor.
        const Along along{data[0], step[0], counts.size(), whole_days, scale, name};
        switch (whole_days.per_day) {
            case NANOSECONDS_PER_DAY: return datetime64_along<NANOSECONDS_PER_DAY>(along);
            case NANOSECONDS_PER_DAY / 1000: return datetime64_along<NANOSECONDS_PER_DAY / 1000>(along);
            case NANOSECONDS_PER_DAY / 1000000: return datetime64_along<NANOSECONDS_PER_DAY / 1000000>(along);
            case 86400: return datetime64_along<86400>(along);
            default: return datetime64_along<0>(along);
        }
    }
    BroadcastColumns::Cursor cursor(counts);
    LastDay last_day;
    return build_instants(counts.size(), [&](std::size_t i, CalendarColumns& out, Fault& fault) {
        cursor.seek(i);
        return store_datetime64(load<std::int64_t>(cursor.at(0)), whole_days.per_day,
                                whole_days.nanoseconds, scale, out, i, fault, name, last_day);
    });
}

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
                        py::object minute, py::object second, py::object nanosecond,
                        const py::object& table) {
                return on_tables(
                    from_fields({year, month, day, hour, minute, second, nanosecond}), table);
            }),
            py::arg("year"), py::arg("month"), py::arg("day"), py::arg("hour") = 0,
            py::arg("minute") = 0, py::arg("second") = 0, py::arg("nanosecond") = 0,
            py::kw_only(), py::arg("table") = py::none(),
            R"(UTC instants from calendar fields.

Each argument is an integer or an array-like of integers; they are broadcast
against each other and flattened.  Each instant is normalised exactly as
epochra.DateTime normalises it (upward carries of the time of day only).
Floats raise TypeError; a value or carry beyond the signed 32-bit range
raises OverflowError naming the field and the index.  A masked array
raises TypeError: its mask would be ignored.

table: the leap-second and Earth-orientation tables the instants read (an
epochra_numpy.Tables); None (the default) takes those of use_tables.)");
    // A second __init__ raises TypeError: an Instants never changes.
    epochra::bindings::construct_at_most_once(cls);

    cls.def_static(
        "from_jd",
        [](py::handle jd1, py::handle jd2, const std::string& scale, const py::object& leap,
           const py::object& table) {
            const TimeScale s = scale_argument(scale);
            const bool erfa = erfa_leap_argument(leap, s);
            const SharedTables tables = tables_argument(table);
            if (erfa) return on_tables(from_erfa_quasi_jd(jd1, jd2, tables->view), tables);
            return on_tables(read_on_scale(from_jd(jd1, jd2), s, "jd1", tables->view), tables);
        },
        py::arg("jd1"), py::arg("jd2") = 0.0, py::arg("scale") = "utc",
        py::arg("leap") = py::none(), py::kw_only(), py::arg("table") = py::none(),
        R"(Instants from a Julian Date in two parts, jd1 + jd2, on a time scale.

The sum is taken exactly and rounded to the nearest nanosecond (a half
rounds up).  The parts are array-likes of numbers, broadcast together.
scale: "utc", "tai", "tt", "gps", "gst", "bdt", "tdb", "tcg" or "tcb"; a
TDB or TCB date is turned into TT by iteration, to the nanosecond.
leap="erfa" (scale "utc" only) reads ERFA's quasi Julian Date, in which a
day that ends with a leap second has 86401 s; an instant within the leap
second is held as the last nanosecond of its day.

table: the leap-second and Earth-orientation tables the instants read (an
epochra_numpy.Tables); None (the default) takes those of use_tables.)");
    cls.def_static(
        "from_datetime64",
        [](py::handle values, const std::string& scale, const py::object& table) {
            const TimeScale s = scale_argument(scale);
            const SharedTables tables = tables_argument(table);
            return on_tables(read_on_scale(from_datetime64(values), s, "values", tables->view),
                             tables);
        },
        py::arg("values"), py::arg("scale") = "utc", py::kw_only(),
        py::arg("table") = py::none(),
        R"(Instants from numpy.datetime64 values of any unit, exactly, read on a time scale.

The values are readings of a clock on scale "utc" (the default, as
datetime64 counts: every day 86400 s), "tai", "tt", "gps", "gst", "bdt",
"tdb", "tcg" or "tcb".  Values of either byte order are read; units finer
than a nanosecond are floored to it; NaT, or a value outside the years
0 .. 2147483647, raises ValueError naming its index.

table: the leap-second and Earth-orientation tables the instants read (an
epochra_numpy.Tables); None (the default) takes those of use_tables.)");
    cls.def_static(
        "from_epochra",
        [](py::handle value, const py::object& table) {
            return on_tables(instants_from_epochra(value, "value"), table);
        },
        py::arg("value"), py::kw_only(), py::arg("table") = py::none(),
        "Instants from an epochra.DateTime, an epochra.DateTimeArray or a sequence of "
        "epochra.DateTime, from their calendar fields; table as for Instants().");
    cls.def_static(
        "linspace",
        [](py::handle start, py::handle stop, std::int64_t n, const py::object& table) {
            return on_tables(linspace(start, stop, n), table);
        },
        py::arg("start"), py::arg("stop"), py::arg("n"), py::kw_only(),
        py::arg("table") = py::none(),
                   R"(n instants evenly spaced from start to stop, both included.

start and stop are epochra.DateTime or numpy.datetime64.  The spacing is
exact in integer nanoseconds of UTC time of day (days of 86400 s), each
element rounded to the nearest nanosecond.  table as for Instants().)");
    cls.def_static(
        "arange",
        [](py::handle start, py::handle stop, py::handle step, const py::object& table) {
            return on_tables(arange(start, stop, step), table);
        },
        py::arg("start"), py::arg("stop"), py::arg("step"), py::kw_only(),
        py::arg("table") = py::none(),
                   R"(Instants from start towards stop, stop excluded, every step.

start and stop are epochra.DateTime or numpy.datetime64; step is a
numpy.timedelta64 of a fixed unit (not years or months).  Exact in integer
nanoseconds, with numpy.arange's meaning: ceil((stop - start) / step)
elements, none when the step leads away from stop.  table as for Instants().)");
    cls.def_static(
        "now", [](const py::object& table) { return on_tables(now_instant(), table); },
        py::kw_only(), py::arg("table") = py::none(),
        "The current instant, UTC, from the system clock; table as for Instants().");
}

}  // namespace epochra::numpy_bindings
