// What Instants answers: its calendar fields and quantities as read-only
// NumPy views, exact time stamps, text, single epochra
// values, selections, comparisons and copies.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "array/date_time_array.hpp"
#include "array/instant_readings.hpp"
#include "bindings/constructed_values.hpp"
#include "bindings_numpy/broadcast_columns.hpp"
#include "bindings_numpy/eop_policy.hpp"
#include "bindings_numpy/numpy_support.hpp"
#include "bindings_numpy/registration.hpp"
#include "bindings_numpy/time_scales.hpp"
#include "data/eop_daily.hpp"
#include "time/exact_instants.hpp"

namespace epochra::numpy_bindings {

namespace {

// The reference is good only while the Python object behind the handle lives, so callers hold that
// object for the whole call.
Instants& self_of(py::handle self) { return self.cast<Instants&>(); }

// To be called with the GIL held: quantity_column releases it itself. Inside a block that has
// already released it, this call would release it a second time.
const QuantityValues& column(Instants& instants, Quantity q) {
    return quantity_column(instants, q);
}

// --- text ------------------------------------------------------------------

py::array isoformat(Instants& self) {
    FixedWidthTexts texts;
    {
        // The texts are written without the GIL, and the scope ends before the NumPy calls below,
        // which need it. check_interrupts takes the GIL back by itself between chunks.
        py::gil_scoped_release release;
        texts = calendar_iso_texts(self.fields(), check_interrupts);
    }
    // The texts lie end to end in one buffer, each texts.width bytes long, so the width alone
    // tells NumPy where each one starts. With a width of 29, "S29" cuts the buffer into items and
    // "U29" turns them into str. The astype also gives the caller an array of its own, where
    // frombuffer alone gives a read-only view of the bytes object.
    const std::string code = std::to_string(texts.width);
    return numpy()
        .attr("frombuffer")(py::bytes(texts.bytes), "S" + code)
        .attr("astype")("U" + code);
}

// Shows the size and at most the two ends, so a long column stays cheap to print: "Instants(0)",
// "Instants(1: first)", "Instants(5: first .. last)". The tests on n keep rows 0 and n - 1 from
// being read when there are none.
std::string repr(Instants& self) {
    const std::size_t n = self.size();
    std::string text = "Instants(" + std::to_string(n);
    if (n > 0) text += ": " + calendar_iso_text(self.fields(), 0);
    if (n > 1) text += " .. " + calendar_iso_text(self.fields(), n - 1);
    return text + ")";
}

// --- single instants and selections ----------------------------------------

DateTime date_time_at(const CalendarColumns& f, std::size_t i) {
    return DateTime(f.year[i], f.month[i], f.day[i], f.hour[i], f.minute[i], f.second[i],
                    f.nanosecond[i]);
}

py::object epochra_date_time(const CalendarColumns& f, std::size_t i) {
    // py::cast works only where pybind11 knows the C++ type DateTime in this module. Where it does
    // not, the same seven fields go through the Python constructor instead, so callers get an
    // epochra.DateTime either way.
    if (py::detail::get_type_info(typeid(DateTime)) != nullptr) return py::cast(date_time_at(f, i));
    return epochra_module().attr("DateTime")(f.year[i], f.month[i], f.day[i], f.hour[i],
                                             f.minute[i], f.second[i], f.nanosecond[i]);
}

// The instants at the given indices, each checked: the indices come from
// NumPy's Python-level functions, which a program may have replaced.
std::unique_ptr<Instants> gather(const Instants& self, const std::int64_t* index, std::size_t n) {
    CalendarColumns gathered;
    {
        py::gil_scoped_release release;
        // Only the calendar fields are gathered. Quantities already computed for the whole are not
        // handed to the part, which computes its own when they are read. The caller's index array
        // must stay alive until this returns.
        gathered = gathered_columns(self.fields(), index, n, check_interrupts);
    }
    // A part keeps the tables of the whole.
    return std::make_unique<Instants>(
        std::make_shared<const CalendarColumns>(std::move(gathered)), self.shared_tables());
}

// An integer key gives one DateTime; other keys are first turned into row numbers by NumPy and
// then gathered into a new Instants.
py::object get_item(py::handle self_handle, py::handle key) {
    Instants& self = self_of(self_handle);
    const std::int64_t n = static_cast<std::int64_t>(self.size());
    // NumPy's array type defines __index__ too, so PyIndex_Check alone would take an index array
    // for an integer. NumPy integer scalars are not arrays and stay on this path.
    if (PyIndex_Check(key.ptr()) && !py::isinstance<py::array>(key)) {
        // An index beyond the machine's range comes clipped to it: out of range too.
        std::int64_t k = PyNumber_AsSsize_t(key.ptr(), nullptr);
        // -1 is both a valid index and the error result of PyNumber_AsSsize_t; only a pending
        // Python error tells them apart.
        if (k == -1 && PyErr_Occurred()) throw py::error_already_set();
        // Negative indices count from the end: with n = 5, -1 becomes 4, while -6 becomes -1 and
        // is refused below. With n = 0 no integer passes.
        if (k < 0) k += n;
        if (k < 0 || k >= n) {
            raise(PyExc_IndexError, "index " + py::str(key).cast<std::string>() +
                                        " is out of range for " + std::to_string(n) + " instants");
        }
        return epochra_date_time(self.fields(), static_cast<std::size_t>(k));
    }
    // Slices, boolean masks and index arrays select as they select from
    // numpy.arange(n), whose messages report a bad key.
    py::array chosen = numpy().attr("arange")(n).attr("__getitem__")(key);
    // A key such as None or a two-axis index array gives two axes, and a one-element tuple such as
    // (2,) gives none. None of these is a plain list of rows, so they are refused.
    if (chosen.ndim() != 1) {
        raise(PyExc_IndexError, "a key of Instants selects along its one axis");
    }
    // gather reads consecutive int64 values, but arange has the platform's integer type and a
    // slice of it may have gaps. For 10 instants and the key [::3], the chosen rows 0, 3, 6, 9 lie
    // three elements apart until this conversion packs them.
    const py::array_t<std::int64_t, py::array::c_style | py::array::forcecast> index(chosen);
    return py::cast(gather(self, index.data(), static_cast<std::size_t>(index.size())));
}

// --- exact time stamps --------------------------------------------------------

py::array to_datetime64(Instants& self) {
    py::array_t<std::int64_t> out(self.size());
    // The pointer is taken while the GIL is held; the loop below then writes plain memory and
    // touches no Python object.
    std::int64_t* data = out.mutable_data();
    {
        py::gil_scoped_release release;
        fill_unix_nanoseconds(self.fields(), data, check_interrupts);
    }
    // The view reads the same 8-byte integers as datetime64[ns] without converting them:
    // 1000000000 reads as 1970-01-01T00:00:01.
    return out.attr("view")("datetime64[ns]");
}

// Settles the scale first, then the offset column it needs, and last fills both arrays in one
// loop. UTC, TAI, TT and UT1 are worked out here; the other scales, and ERFA's form of UTC, leave
// early through two_part_jd_on_scale.
py::tuple two_part_jd(Instants& self, const std::string& scale, const py::object& leap,
                      const py::object& eop) {
    // Checked for every scale, though only UT1 goes on to use it.
    check_eop_argument(eop);
    TwoPartScale which;
    // UT1 is taken by name ahead of the lookup because its offset comes from the Earth-orientation
    // column.
    if (scale == "ut1") {
        which = TwoPartScale::ut1;
    } else {
        // The other scales, and ERFA's leap-second days, are time_scales.cpp's.
        TimeScale s{};
        if (!time_scale_from_name(scale.c_str(), s)) {
            raise(PyExc_ValueError, "scale: '" + scale +
                                        "' is not one of 'utc', 'tai', 'tt', 'ut1', 'gps', "
                                        "'gst', 'bdt', 'tdb', 'tcg', 'tcb'");
        }
        const bool erfa = erfa_leap_argument(leap, s);
        // "gps" leaves here, and so does "utc" with leap="erfa"; plain "utc", "tai" and "tt" go
        // on.
        if (erfa || (s != TimeScale::utc && s != TimeScale::tai && s != TimeScale::tt)) {
            return two_part_jd_on_scale(self, s, erfa);
        }
        // Only three scales can reach this point, so what is neither UTC nor TAI is TT.
        which = s == TimeScale::utc   ? TwoPartScale::utc
                : s == TimeScale::tai ? TwoPartScale::tai
                                      : TwoPartScale::tt;
    }
    // Stays null for UTC, which needs no offset. Otherwise it points into a column that self owns,
    // so it must not outlive self.
    const double* offset = nullptr;
    if (which == TwoPartScale::tai || which == TwoPartScale::tt) {
        // TT is TAI plus a constant 32.184 s, so both scales read this one column. It is fetched
        // before the GIL is released below, because column releases the GIL itself.
        offset = column(self, Quantity::tai_minus_utc).data();
    }
    if (which == TwoPartScale::ut1) {
        // The policy is applied before the column is computed, so a refusal costs no computation
        // and leaves no arrays behind.
        check_eop(self, eop);
        offset = column(self, Quantity::ut1_minus_utc).data();
    }
    const std::size_t n = self.size();
    py::array_t<double> jd1(n), jd2(n);
    double* day = jd1.mutable_data();
    double* fraction = jd2.mutable_data();
    {
        py::gil_scoped_release release;
        fill_two_part_dates(self.fields(), which, offset, day, fraction, check_interrupts);
    }
    return py::make_tuple(jd1, jd2);
}

// --- Earth-orientation status -------------------------------------------------

py::array eop_status(Instants& self) {
    // A new array at each reading, which the caller may write to; nothing is kept in self.
    py::array_t<std::uint8_t> out(self.size());
    std::uint8_t* data = out.mutable_data();
    {
        py::gil_scoped_release release;
        // Reads the tables this Instants holds, so the statuses match the tables its quantities
        // come from.
        fill_eop_statuses(self.fields(), self.tables(), data, check_interrupts);
    }
    return out;
}

// --- epochra values -------------------------------------------------------------

py::object to_epochra(Instants& self) {
    const std::size_t n = self.size();
    // As for a single DateTime: where pybind11 does not know DateTimeArray here, the values are
    // built one by one as Python objects, which needs the GIL throughout.
    if (py::detail::get_type_info(typeid(DateTimeArray)) == nullptr) {
        py::list items;
        for (std::size_t i = 0; i < n; ++i) items.append(epochra_date_time(self.fields(), i));
        return epochra_module().attr("DateTimeArray")(items);
    }
    DateTimeArray::Elements elements;
    {
        py::gil_scoped_release release;
        elements = date_times_of(self.fields(), check_interrupts);
    }
    // The elements are moved into the array, so a long column is not copied a second time.
    return py::cast(DateTimeArray(std::move(elements)));
}

// --- comparisons -------------------------------------------------------------------

// What an Instants compares with: an epochra.DateTime, and numpy.datetime64
// values (one, or an array of one axis), read exactly as UTC; anything else
// is not comparable (nullptr).
std::unique_ptr<Instants> comparable(py::handle other) {
    if (py::isinstance(other, epochra_module().attr("DateTime"))) {
        return instants_from_epochra(other, "other");
    }
    // NumPy scalars such as numpy.datetime64 are not arrays but derive from numpy.generic, hence
    // the two tests.
    const bool numpy_value =
        py::isinstance<py::array>(other) || py::isinstance(other, numpy().attr("generic"));
    // Returns before any conversion, so a list or a str is never turned into an array just to be
    // compared.
    if (!numpy_value) return nullptr;
    const py::array values = array_of(other);
    // Kind 'M' is datetime64. Numbers and timedelta64 (kind 'm') are not comparable.
    if (values.dtype().kind() != 'M') return nullptr;
    // The conversion below flattens, so without this test a 2 by 3 array would be compared as 6
    // values and lose its shape.
    if (values.ndim() > 1) {
        raise(PyExc_ValueError, "other: datetime64 values of " + std::to_string(values.ndim()) +
                                    " axes; Instants compare along one");
    }
    return instants_from_datetime64(other, "other");
}

// Brings the other side to an Instants, borrowed or converted, and fills one bool per row. Two
// sizes go together when they are equal or when one of them is 1.
py::object compare(py::handle self_handle, py::handle other_handle, Relation relation) {
    Instants& self = self_of(self_handle);
    // Owns a converted operand, to which `other` only points; it must live until the loop is over.
    std::unique_ptr<Instants> converted;
    const Instants* other = nullptr;
    if (py::isinstance<Instants>(other_handle)) {
        other = &other_handle.cast<const Instants&>();
    } else {
        converted = comparable(other_handle);
        // NotImplemented lets Python try the other operand's method. If that declines too, ==
        // gives False and < raises TypeError.
        if (!converted) return py::reinterpret_borrow<py::object>(Py_NotImplemented);
        other = converted.get();
    }
    const std::size_t n1 = self.size(), n2 = other->size();
    // 3 with 3 and 3 with 1 pass; 3 with 2 is refused.
    if (n1 != n2 && n1 != 1 && n2 != 1) {
        raise(PyExc_ValueError, "other: " + std::to_string(n2) + " instants do not compare with " +
                                    std::to_string(n1));
    }
    // The side that is not 1 sets the length: 1 with 5 gives 5, and 1 with 0 gives an empty array
    // whichever side is empty.
    py::array_t<bool> out(n1 == 1 ? n2 : n1);
    bool* data = out.mutable_data();
    {
        py::gil_scoped_release release;
        fill_comparison(self.fields(), other->fields(), relation, data, check_interrupts);
    }
    return std::move(out);
}

}  // namespace

// Property getters that return views take self as a Python object, because the view must name that
// object as its owner to keep the columns alive.
void register_readers(InstantsClass& cls) {
    cls.def(
        "__len__", [](const Instants& self) { return self.size(); }, "The number of instants.");

    // `member = member` makes a copy by name, since before C++20 a lambda cannot capture a
    // structured binding directly. The getter outlives this loop, so it must hold a copy and not a
    // reference.
    for (const auto& [name, member] : CALENDAR_FIELDS) {
        cls.def_property_readonly(
            name,
            [member = member](py::object self) -> py::array {
                return read_only_view(self_of(self).fields().*member, self);
            },
            (std::string("Calendar field ") + name +
             " of every instant, normalised (int32, a read-only view).")
                .c_str());
    }

    for (const QuantityInfo& info : QUANTITIES) {
        const Quantity q = info.quantity;
        cls.def_property_readonly(
            info.name,
            [q](py::object self) -> py::array {
                // Runs at each reading, also when the column is already kept, under the default
                // policy since a property takes no argument. The column itself is computed only
                // once.
                if (reads_eop(q)) check_eop(self_of(self), py::none());
                return read_only_view(column(self_of(self), q), self);
            },
            (std::string(info.description) +
             " float64, a read-only view, computed when first read; bit-identical to "
             "epochra.DateTime made from the same fields.")
                .c_str());
    }

    cls.def_property_readonly("eop_status", &eop_status,
                              "Per instant, where its Earth-orientation values come from: "
                              "EOP_OBSERVED, EOP_PREDICTED or EOP_OUTSIDE (the end row of the "
                              "daily table held outside it); a new uint8 array.");
    // leap may be given by position, eop by keyword only.
    cls.def("two_part_jd", &two_part_jd, py::arg("scale"), py::arg("leap") = py::none(),
            py::kw_only(), py::arg("eop") = py::none(),
            R"(The Julian Date on a time scale as (jd1, jd2).

scale: "utc", "tai", "tt", "ut1", "gps", "gst", "bdt", "tdb", "tcg" or
"tcb".  jd1 is the day, a whole number plus one half; jd2 the fraction of
the day, worked out from the integer nanoseconds (UT1 adds UT1 - UTC / 86400
to the UTC fraction; TDB, TCG and TCB carry their part of a nanosecond).
leap="erfa" (scale "utc" only) gives ERFA's quasi Julian Date, whose
leap-second days have 86401 s, as erfa.dtf2d, astropy and sgp4's dates
from astropy expect.  eop (scale "ut1"): "warn", "raise" or "ignore" for
instants past the Earth-orientation table, for this call (default:
set_eop_policy's).  Two new float64 arrays.)");
    // UTC takes the direct path in this file; the other scales go through the time-scale code. An
    // unknown name is dealt with by scale_argument before either runs.
    cls.def(
        "to_datetime64",
        [](Instants& self, const std::string& scale) {
            const TimeScale s = scale_argument(scale);
            return s == TimeScale::utc ? to_datetime64(self) : datetime64_on_scale(self, s);
        },
        py::arg("scale") = "utc",
        "The instants as a new datetime64[ns] array of readings on a time scale (default UTC, "
        "days of 86400 s; TDB, TCG and TCB to the nearest nanosecond).");
    cls.def(
        "isoformat",
        [](Instants& self, const std::string& scale) {
            const TimeScale s = scale_argument(scale);
            return s == TimeScale::utc ? isoformat(self) : isoformat_on_scale(self, s);
        },
        py::arg("scale") = "utc",
        "The instants as ISO 8601 text on a time scale (default UTC), "
        "YYYY-MM-DDThh:mm:ss.nnnnnnnnn (always 9 digits), in a new numpy str array.");
    cls.def("to_epochra", &to_epochra, "The instants as an epochra.DateTimeArray.");

    cls.def("__getitem__", &get_item, py::arg("key"),
            "An int gives an epochra.DateTime; a slice, a boolean mask or an index array gives "
            "Instants.");
    // map over range is lazy: each DateTime is made when the loop asks for it, and the bound
    // __getitem__ keeps the Instants alive meanwhile.
    cls.def(
        "__iter__",
        [](py::object self) {
            return py::module_::import("builtins")
                .attr("map")(self.attr("__getitem__"),
                             py::module_::import("builtins").attr("range")(self_of(self).size()));
        },
        "Iterate as epochra.DateTime values.");
    cls.def("__repr__", &repr);

    // Both operands are taken as plain objects, so any type reaches compare, which declines with
    // NotImplemented where pybind11 would otherwise raise TypeError on a failed conversion.
    cls.def("__eq__",
            [](py::object a, py::object b) { return compare(a, b, Relation::equal); });
    cls.def("__ne__",
            [](py::object a, py::object b) { return compare(a, b, Relation::not_equal); });
    cls.def("__lt__",
            [](py::object a, py::object b) { return compare(a, b, Relation::less); });
    cls.def("__le__",
            [](py::object a, py::object b) { return compare(a, b, Relation::less_equal); });
    cls.def("__gt__",
            [](py::object a, py::object b) { return compare(a, b, Relation::greater); });
    cls.def("__ge__",
            [](py::object a, py::object b) { return compare(a, b, Relation::greater_equal); });
    // == answers with an array and not with one truth value, so an Instants cannot serve as a dict
    // key or set member; hash() raises TypeError.
    cls.attr("__hash__") = py::none();
    // NumPy's operators step aside, so that datetime64 < Instants reaches
    // Instants.__gt__ instead of being answered element by element as objects.
    cls.attr("__array_ufunc__") = py::none();

    // Immutable: a copy shares the calendar columns and computes its own
    // quantities when they are read.
    auto share = [](const Instants& self) {
        return std::make_unique<Instants>(self.shared_fields(), self.shared_tables());
    };
    cls.def("__copy__", share);
    // The memo is not used: the shared columns are const, so a deep copy has nothing to separate.
    cls.def(
        "__deepcopy__", [share](const Instants& self, py::handle) { return share(self); },
        py::arg("memo"));
    // Unpickling calls the constructor with the seven columns by position, so they must be stored
    // in the order it takes them.
    cls.def(
        "__reduce__",
        [](py::object self) {
            // The seven int32 columns, copied; unpickling normalises them again (a no-op).
            py::tuple columns(CALENDAR_FIELD_COUNT);
            for (std::size_t k = 0; k < CALENDAR_FIELD_NAMES.size(); ++k) {
                // The attribute is a read-only view owned by self; numpy.array makes an
                // independent copy for the pickle.
                columns[k] = numpy().attr("array")(self.attr(CALENDAR_FIELD_NAMES[k]));
            }
            // With the tables they read, so that unpickling elsewhere, or
            // after use_tables, gives the same quantities.
            py::dict keywords;
            // The arguments __reduce__ returns are passed by position only, so the keyword `table`
            // is bound beforehand with functools.partial. Taking the type from self keeps a
            // subclass a subclass.
            keywords["table"] = self.attr("table");
            const py::object constructor = py::module_::import("functools").attr("partial")(
                py::type::handle_of(self), **keywords);
            return py::make_tuple(constructor, columns);
        },
        "Pickle the seven calendar columns and the tables they read.");
}

// The names for the values found in the eop_status array, so that callers can compare against them
// without writing numbers.
void register_status_constants(py::module_& m) {
    m.attr("EOP_OBSERVED") = EOP_OBSERVED;
    m.attr("EOP_PREDICTED") = EOP_PREDICTED;
    m.attr("EOP_OUTSIDE") = EOP_OUTSIDE;
}

}  // namespace epochra::numpy_bindings
