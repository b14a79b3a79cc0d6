// The ground: geodetic coordinates, stations, look angles and passes.
// Arrays are converted here and handed to the core (frames/geodetic,
// frames/topocentric, array/passes) in chunks without the GIL.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "array/passes.hpp"
#include "bindings_numpy/numpy_support.hpp"
#include "bindings_numpy/registration.hpp"
#include "frames/geodetic.hpp"
#include "frames/topocentric.hpp"
#include "util/angles.hpp"

namespace epochra::numpy_bindings {

namespace {

using Shape = std::vector<py::ssize_t>;

// --- arguments ----------------------------------------------------------------

Ellipsoid ellipsoid_argument(py::handle value) {
    // A str is itself a sequence, so this test has to come first: a two-letter name would
    // otherwise reach the pair branch and be reported as a bad pair instead of an unknown name.
    if (py::isinstance<py::str>(value)) {
        const std::string name = py::cast<std::string>(value);
        if (name == "wgs84") return WGS84;
        if (name == "grs80") return GRS80;
        raise(PyExc_ValueError,
              "ellipsoid: '" + name + "' is not one of 'wgs84', 'grs80', or a pair (a, f)");
    }
    const char* expected = "ellipsoid: expected 'wgs84', 'grs80' or a pair (a, f) of floats";
    // Any sequence of length two is taken, so a list or tuple serves equally. The type test comes
    // before `py::len`, which would raise an error of its own for an object without a length.
    if (!py::isinstance<py::sequence>(value) || py::len(value) != 2) {
        raise(PyExc_TypeError, expected);
    }
    const auto pair = py::reinterpret_borrow<py::sequence>(value);
    double a = NAN, f = NAN;
    try {
        a = py::cast<double>(pair[0]);
        f = py::cast<double>(pair[1]);
    } catch (const py::cast_error&) {
        raise(PyExc_TypeError, expected);
    }
    // Written as a negated conjunction so that NaN in either number is refused, since comparisons
    // with NaN are false. f = 0, a sphere, is accepted; an infinite `a` passes `a > 0` and is
    // stopped by `isfinite`.
    if (!(a > 0 && std::isfinite(a) && f >= 0 && f < 1)) {
        raise(PyExc_ValueError, "ellipsoid: needs a > 0 and 0 <= f < 1, got a = " +
                                    std::to_string(a) + ", f = " + std::to_string(f));
    }
    return Ellipsoid{a, f};
}

py::object ellipsoid_tuple(const Ellipsoid& e) { return py::make_tuple(e.a, e.f); }

// Writes a shape as Python prints a tuple, for error messages: {} gives "()", {3} gives "(3,)" and
// {2, 3} gives "(2, 3)".
std::string shape_text(const Shape& shape) {
    std::string text = "(";
    for (std::size_t k = 0; k < shape.size(); ++k) {
        if (k > 0) text += ", ";
        text += std::to_string(shape[k]);
    }
    return text + (shape.size() == 1 ? ",)" : ")");
}

// A zero-dimensional array gives an empty Shape, which the functions below treat as a single
// element.
Shape shape_of(const py::array& a) { return Shape(a.shape(), a.shape() + a.ndim()); }

py::tuple shape_tuple(const Shape& shape) {
    py::tuple t(shape.size());
    for (std::size_t k = 0; k < shape.size(); ++k) t[k] = shape[k];
    return t;
}

// value as a C-contiguous float64 array; real numbers only (NumPy would drop
// an imaginary part with a warning and turn text into numbers).
py::array_t<double> real_array(py::handle value, const char* name) {
    // Converted without a dtype first, so that the kind tested is that of the caller's data: a
    // list of strings or complex numbers is still recognisable here, but would no longer be after
    // the cast to float64.
    const py::array given = numpy().attr("asarray")(value);
    const char kind = given.dtype().kind();
    if (kind != 'f' && kind != 'i' && kind != 'u' && kind != 'b') {
        raise(PyExc_TypeError, std::string(name) + ": expected real numbers, got dtype " +
                                   std::string(py::str(given.dtype())));
    }
    // An array that is already float64 and C-contiguous comes back as it is, not copied, so the
    // result may share memory with the caller's. Code that keeps or freezes it must copy first, as
    // `make_station` does.
    return numpy().attr("asarray")(given, py::arg("dtype") = "float64", py::arg("order") = "C");
}

// Positions or velocities: an array of shape (..., 3).
py::array_t<double> vectors_argument(py::handle value, const char* name) {
    py::array_t<double> a = real_array(value, name);
    // `ndim` is tested first because a scalar has no last axis to ask for. An empty array of shape
    // (0, 3) passes and leads to zero points.
    if (a.ndim() == 0 || a.shape(a.ndim() - 1) != 3) {
        raise(PyExc_ValueError, std::string(name) + ": expected shape (..., 3), x y z last, got " +
                                    shape_text(shape_of(a)));
    }
    return a;
}

// The memory is not initialised, so a caller must write each element before returning the array.
py::array_t<double> new_array(const Shape& shape) { return py::array_t<double>(shape); }

// --- geodetic <-> ITRF --------------------------------------------------------

py::array geodetic_to_itrf(py::handle lat, py::handle lon, py::handle height,
                           py::handle ellipsoid) {
    const Ellipsoid e = ellipsoid_argument(ellipsoid);
    // Broadcasting yields views that may repeat an element through a zero stride. Passing them
    // through `real_array` again lays them out contiguously, which the plain pointer offsets below
    // rely on. For example, lat of shape (2, 1) and lon of shape (3,) become two arrays of shape
    // (2, 3), so n = 6.
    const py::tuple parts = numpy().attr("broadcast_arrays")(
        real_array(lat, "lat"), real_array(lon, "lon"), real_array(height, "height"));
    const py::array_t<double> phi = real_array(parts[0], "lat");
    const py::array_t<double> lambda = real_array(parts[1], "lon");
    const py::array_t<double> h = real_array(parts[2], "height");
    Shape shape = shape_of(phi);
    const std::size_t n = static_cast<std::size_t>(phi.size());
    shape.push_back(3);
    py::array_t<double> xyz = new_array(shape);
    // The pointers are taken while the GIL is still held. Inside the released block only these and
    // `e` are used, never a Python object, while the local arrays keep the memory alive.
    const double *p = phi.data(), *l = lambda.data(), *hh = h.data();
    double* out = xyz.mutable_data();
    {
        py::gil_scoped_release release;
        // Point k reads element k of each input and writes doubles 3k to 3k + 2, so chunks do not
        // overlap in the output. A chunk starting at 100 writes from `out + 300`.
        in_chunks(n, check_interrupts, [&](std::size_t begin, std::size_t end) {
            geodetic_to_cartesian_degrees(e, p + begin, l + begin, hh + begin, end - begin,
                                          out + 3 * begin);
        });
    }
    return std::move(xyz);
}

py::tuple itrf_to_geodetic(py::handle xyz, py::handle ellipsoid) {
    const Ellipsoid e = ellipsoid_argument(ellipsoid);
    const py::array_t<double> r = vectors_argument(xyz, "xyz");
    // Dropping the last axis gives the shape of each result: (4, 5, 3) becomes (4, 5) with n = 20.
    // A lone vector of shape (3,) becomes () with n = 1, and the results are then zero-dimensional
    // arrays.
    Shape shape = shape_of(r);
    shape.pop_back();
    const std::size_t n = static_cast<std::size_t>(r.size() / 3);
    py::array_t<double> lat = new_array(shape), lon = new_array(shape), h = new_array(shape);
    const double* in = r.data();
    double *phi = lat.mutable_data(), *lambda = lon.mutable_data(), *height = h.mutable_data();
    {
        py::gil_scoped_release release;
        in_chunks(n, check_interrupts, [&](std::size_t begin, std::size_t end) {
            cartesian_to_geodetic_degrees(e, in + 3 * begin, end - begin, phi + begin,
                                          lambda + begin, height + begin);
        });
    }
    return py::make_tuple(lat, lon, h);
}

// --- stations -----------------------------------------------------------------

struct Station {
    // The arrays and the frames describe the same stations and are built together by
    // `make_station`. lat, lon and height have the shape `shape`, and itrf has one more axis of
    // length 3. Methods compute from `frames` alone, so an array changed afterwards would disagree
    // with the results.
    Ellipsoid ellipsoid;
    Shape shape;
    py::array_t<double> lat, lon, height, itrf;
    // One per station, flattened in C order, so `frames.size()` is the station count m; a scalar
    // station has one frame and an empty shape.
    std::vector<Topocentric> frames;
};

Station make_station(py::handle lat, py::handle lon, py::handle height, py::handle ellipsoid) {
    Station s;
    s.ellipsoid = ellipsoid_argument(ellipsoid);
    const py::tuple parts = numpy().attr("broadcast_arrays")(
        real_array(lat, "lat"), real_array(lon, "lon"), real_array(height, "height"));
    // `numpy.array` makes a copy, so the station does not share memory with its arguments: later
    // edits by the caller cannot reach it, and clearing the write flag below does not freeze the
    // caller's array. The copy may keep another memory order, hence the pass through `real_array`
    // for C order.
    s.lat = real_array(numpy().attr("array")(parts[0]), "lat");
    s.lon = real_array(numpy().attr("array")(parts[1]), "lon");
    s.height = real_array(numpy().attr("array")(parts[2]), "height");
    s.shape = shape_of(s.lat);
    const std::size_t m = static_cast<std::size_t>(s.lat.size());
    const double *phi = s.lat.data(), *lambda = s.lon.data(), *h = s.height.data();
    for (std::size_t j = 0; j < m; ++j) {
        // Negated so that a NaN latitude fails too. Both poles are allowed, and longitude may be
        // any finite value, with no wrapping applied here. The test runs before the frame is
        // built, so no frame is made from a rejected position.
        if (!(std::abs(phi[j]) <= 90 && std::isfinite(lambda[j]) && std::isfinite(h[j]))) {
            raise(PyExc_ValueError,
                  at("Station", j,
                     "latitude must lie in [-90, 90] and longitude and height be finite, got " +
                         std::to_string(phi[j]) + ", " + std::to_string(lambda[j]) + ", " +
                         std::to_string(h[j])));
        }
        constexpr double RADIANS_PER_DEGREE = PI / 180;
        // The frame takes radians while the arrays stay in degrees as given: 90 degrees goes in as
        // PI / 2. Appending in loop order keeps frame j matched to flat element j.
        s.frames.push_back(topocentric_frame(s.ellipsoid, phi[j] * RADIANS_PER_DEGREE,
                                             lambda[j] * RADIANS_PER_DEGREE, h[j]));
    }
    Shape xyz_shape = s.shape;
    xyz_shape.push_back(3);
    s.itrf = new_array(xyz_shape);
    for (std::size_t j = 0; j < m; ++j) {
        // Copied from the frame instead of being converted a second time, so the `itrf` shown to
        // Python is bit for bit the origin stored in the frame.
        std::memcpy(s.itrf.mutable_data() + 3 * j, s.frames[j].origin, sizeof(double) * 3);
    }
    // The properties hand out these arrays themselves, so they are made read-only to stay in step
    // with `frames`. This has to follow the filling of itrf, because `mutable_data` throws on an
    // array that is not writeable.
    for (py::array_t<double>* a : {&s.lat, &s.lon, &s.height, &s.itrf}) {
        a->attr("setflags")(py::arg("write") = false);
    }
    return s;
}

// The positions as Python would write them: a float, or a list while short
// (each float in its shortest exact form), else NumPy's summary of the array.
std::string positions_text(const py::array_t<double>& a) {
    if (a.ndim() == 0) return py::repr(py::float_(*a.data()));
    // The limit of 6 matches the `threshold` below, so an array that gets past this line is
    // summarised. With 7 elements in one dimension, the text shows the first two, an ellipsis and
    // the last two.
    if (a.size() <= 6) return py::repr(a.attr("tolist")());
    return py::str(numpy().attr("array2string")(a, py::arg("separator") = ", ",
                                                py::arg("threshold") = 6,
                                                py::arg("edgeitems") = 2));
}

std::string station_repr(const Station& s) {
    // Compared exactly, by value: a station made from a pair equal to the WGS84 constants prints
    // as 'wgs84', and one that differs in the last bit prints as its pair.
    const auto is = [&s](const Ellipsoid& e) {
        return s.ellipsoid.a == e.a && s.ellipsoid.f == e.f;
    };
    const std::string ellipsoid = is(WGS84)   ? "'wgs84'"
                                  : is(GRS80) ? "'grs80'"
                                              : std::string(py::repr(ellipsoid_tuple(s.ellipsoid)));
    return "Station(lat=" + positions_text(s.lat) + ", lon=" + positions_text(s.lon) +
           ", height=" + positions_text(s.height) + ", ellipsoid=" + ellipsoid + ")";
}

// The state a pickle keeps: the geodetic positions and the ellipsoid, from
// which the station is made again exactly as the first time.
py::tuple station_state(const Station& s) {
    // `itrf` and `frames` are left out because they follow from these four. The ellipsoid is kept
    // as numbers, so it returns through the pair branch of `ellipsoid_argument` whatever name it
    // was given by.
    return py::make_tuple(s.lat, s.lon, s.height, ellipsoid_tuple(s.ellipsoid));
}

Station station_from_state(const py::tuple& state) {
    if (state.size() != 4) {
        raise(PyExc_ValueError,
              "Station: expected the pickled state (lat, lon, height, ellipsoid)");
    }
    // Going through `make_station` repeats the range checks, the copies and the write protection,
    // so a restored station obeys the same rules as a new one.
    return make_station(state[0], state[1], state[2], state[3]);
}

// The states in ITRF: r (..., 3), and v of the same shape or None, carried
// there from `frame` by Instants.transform when it is another frame.
struct ItrfStates {
    // `v` is meaningful only when `with_velocity` is true; otherwise it is an empty default array
    // and must not be read. `r` may share memory with the caller's array when no transformation
    // was needed.
    py::array_t<double> r, v;
    bool with_velocity;
    Shape leading;  // r's shape without its last axis
};

ItrfStates itrf_states(py::handle r, py::handle v, py::handle instants, const std::string& frame) {
    const Frame from = frame_argument(frame, "frame");
    ItrfStates s;
    s.with_velocity = !v.is_none();
    // States already in ITRF take the other branch, where `instants` is not looked at and may be
    // None.
    if (from != frame_named("itrf")) {
        if (instants.is_none()) {
            raise(PyExc_ValueError, "instants: states in '" + frame +
                                        "' need the instants they are at, to carry them to ITRF");
        }
        // r and v go in one call because a velocity relative to the rotating Earth depends on the
        // position as well. With v the method returns a pair, without it a single array, and the
        // two cases are unpacked separately below.
        py::object moved = s.with_velocity
                               ? instants.attr("transform")(frame, "itrf", r, v)
                               : instants.attr("transform")(frame, "itrf", r);
        if (s.with_velocity) {
            const py::tuple pair = moved;
            s.r = vectors_argument(pair[0], "r");
            s.v = vectors_argument(pair[1], "v");
        } else {
            s.r = vectors_argument(moved, "r");
        }
    } else {
        s.r = vectors_argument(r, "r");
        if (s.with_velocity) s.v = vectors_argument(v, "v");
    }
    s.leading = shape_of(s.r);
    s.leading.pop_back();
    // v is not broadcast against r. The callers step through both with the same offset of 3
    // doubles per state, so a shorter v would be read past its end.
    if (s.with_velocity && shape_of(s.v) != shape_of(s.r)) {
        raise(PyExc_ValueError, "v: expected the shape of r, " + shape_text(shape_of(s.r)) +
                                    ", got " + shape_text(shape_of(s.v)));
    }
    return s;
}

// Gives the layout of the results: states on the outer axes, stations on the inner ones. Leading
// (5,) and stations (2,) give (5, 2), while a scalar station leaves (5,) unchanged.
Shape joined(const Shape& a, const Shape& b) {
    Shape out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

py::array enu(const Station& self, py::handle r, py::handle instants, const std::string& frame) {
    const ItrfStates states = itrf_states(r, py::none(), instants, frame);
    // The velocity is passed as None above since only positions matter here, and the final axis
    // holds the three components for each pair of state and station.
    Shape shape = joined(states.leading, self.shape);
    shape.push_back(3);
    py::array_t<double> out = new_array(shape);
    const std::size_t n = static_cast<std::size_t>(states.r.size() / 3), m = self.frames.size();
    const double* rr = states.r.data();
    double* o = out.mutable_data();
    {
        py::gil_scoped_release release;
        in_chunks(n, check_interrupts, [&](std::size_t begin, std::size_t end) {
            // Each state fills 3 * m doubles, three for each station. With m = 2 stations, the
            // chunk that starts at state 10 reads from `rr + 30` and writes from `o + 60`.
            enu_components(self.frames.data(), m, rr + 3 * begin, end - begin, o + 3 * m * begin);
        });
    }
    return std::move(out);
}

struct LookAngles {
    py::array azimuth, elevation, range;
    // Typed as a general object, unlike its neighbours, because it has to hold either an array or
    // None.
    py::object range_rate;  // None when made without velocities
};

LookAngles look_angles_of(const Station& self, py::handle r, py::handle v, py::handle instants,
                          const std::string& frame) {
    const ItrfStates states = itrf_states(r, v, instants, frame);
    const Shape shape = joined(states.leading, self.shape);
    py::array_t<double> az = new_array(shape), el = new_array(shape), rho = new_array(shape);
    py::array_t<double> rate;
    if (states.with_velocity) rate = new_array(shape);
    const std::size_t n = static_cast<std::size_t>(states.r.size() / 3), m = self.frames.size();
    const double* rr = states.r.data();
    // A null `vv` tells the core that there are no velocities. `dd` is null in exactly the same
    // case, so a rate is neither computed nor written.
    const double* vv = states.with_velocity ? states.v.data() : nullptr;
    double *a = az.mutable_data(), *e = el.mutable_data(), *d = rho.mutable_data();
    double* dd = states.with_velocity ? rate.mutable_data() : nullptr;
    {
        py::gil_scoped_release release;
        in_chunks(n, check_interrupts, [&](std::size_t begin, std::size_t end) {
            // Offset of the chunk's first result: each state has m of them, so with m = 3 a chunk
            // from state 100 writes from element 300 in each output array.
            const std::size_t k = m * begin;
            // The null tests guard the arithmetic as well as the data: adding an offset to a null
            // pointer would give a pointer that no longer compares as null.
            look_angles(self.frames.data(), m, rr + 3 * begin, vv ? vv + 3 * begin : nullptr,
                        end - begin, a + k, e + k, d + k, dd ? dd + k : nullptr);
        });
    }
    LookAngles out{az, el, rho, py::none()};
    if (states.with_velocity) out.range_rate = rate;
    return out;
}

// --- passes -------------------------------------------------------------------

// One row of the array find_passes returns; eight 8-byte fields, no padding,
// in the order of pass_dtype.
struct PassRow {
    // Rows are written straight into NumPy's memory, so this order and these widths must agree
    // with `pass_dtype`. The times are int64 here and datetime64[ns] there, which have the same
    // representation.
    std::int64_t station;
    std::int64_t rise;
    double rise_azimuth;
    std::int64_t culmination;
    double culmination_azimuth;
    double culmination_elevation;
    std::int64_t set;
    double set_azimuth;
};
// This catches a changed size or padding, but not two fields swapped. When adding or moving a
// field, change `pass_dtype` and the initialiser in `find_passes_of` too.
static_assert(sizeof(PassRow) == 64, "PassRow is eight 8-byte fields");

py::object pass_dtype() {
    py::list fields;
    for (const char* name : {"station", "rise", "rise_azimuth", "culmination", "culmination_azimuth",
                             "culmination_elevation", "set", "set_azimuth"}) {
        const std::string field = name;
        const bool time = field == "rise" || field == "culmination" || field == "set";
        // Each format is 8 bytes wide, and NumPy packs the fields of such a list without gaps, so
        // field k starts at byte 8k as in `PassRow`.
        fields.append(py::make_tuple(name, field == "station" ? "<i8" : time ? "<M8[ns]" : "<f8"));
    }
    return numpy().attr("dtype")(fields);
}

// The smallest int64 is the bit pattern NumPy reads as NaT in a datetime64 column.
constexpr std::int64_t NOT_A_TIME = std::numeric_limits<std::int64_t>::min();

py::array find_passes_of(const Station& self, py::handle instants, py::handle r, py::handle v,
                         const std::string& frame, double min_elevation) {
    // Instants are needed here even for an ITRF track, because they give the times of the samples;
    // `itrf_states` would accept None in that case.
    if (!py::isinstance<Instants>(instants)) {
        raise(PyExc_TypeError, "instants: expected epochra_numpy.Instants, the times of the track");
    }
    // The negated form also refuses NaN, which would fail a direct test for being greater than 90.
    if (!(std::abs(min_elevation) <= 90)) {
        raise(PyExc_ValueError, "min_elevation: expected degrees in [-90, 90], got " +
                                    std::to_string(min_elevation));
    }
    Instants& times = py::cast<Instants&>(instants);
    const ItrfStates states = itrf_states(r, v, instants, frame);
    const std::size_t n = times.size();
    // Exactly one leading axis of length n is required. A lone vector of shape (3,) is refused
    // even with a single instant, since its leading shape is () and not (1,).
    if (states.leading.size() != 1 || static_cast<std::size_t>(states.leading[0]) != n) {
        raise(PyExc_ValueError, "r: expected shape (" + std::to_string(n) +
                                    ", 3), one row per instant, got " +
                                    shape_text(joined(states.leading, {3})));
    }
    // `view` reinterprets the stamps as integer nanoseconds without converting them. `stamps` must
    // outlive `ns`, which is still read when the rows are filled at the end.
    const py::array_t<std::int64_t> stamps =
        instants.attr("to_datetime64")().attr("view")("int64");
    const std::int64_t* ns = stamps.data();
    const double* leap = quantity_column(times, Quantity::tai_minus_utc).data();
    const double* vv = states.with_velocity ? states.v.data() : nullptr;
    const double* rr = states.r.data();
    // Seconds of TAI since the first instant: UTC stamps plus the change of
    // TAI - UTC, so a leap second in the track is a second of the orbit.
    std::vector<double> t(n);
    for (std::size_t k = 0; k < n; ++k) {
        // The stamps are subtracted as integers before the conversion: present-day values near
        // 1.7e18 ns exceed what a double holds exactly and would be rounded to multiples of 256
        // ns. If two stamps are 1 s apart and TAI - UTC goes from 36 to 37 between them, t is 1 +
        // 1 = 2 s.
        t[k] = static_cast<double>(ns[k] - ns[0]) * 1e-9 + (leap[k] - leap[0]);
        // Strictly increasing on the TAI scale, so a repeated instant is refused as well as a step
        // backwards. The first sample has nothing before it and is at t = 0.
        if (k > 0 && !(t[k] > t[k - 1])) {
            raise(PyExc_ValueError, at("instants", k, "the instants of a track must increase"));
        }
    }
    std::vector<Pass> passes;
    {
        py::gil_scoped_release release;
        // The core sees only raw pointers and the C++ vectors, all owned by locals of this
        // function. `passes` is declared outside the block because it is read again once the GIL
        // is back.
        passes = find_passes(self.frames.data(), self.frames.size(), t.data(), rr, vv, n,
                             min_elevation, check_interrupts);
    }
    // With no passes this is an empty array that still has the named fields, so callers can index
    // columns without a special case.
    py::array out = numpy().attr("zeros")(passes.size(), pass_dtype());
    auto* rows = static_cast<PassRow*>(out.mutable_data());
    // Turns an event into a UTC stamp: the stamp of its sample plus an offset rounded to the
    // nearest nanosecond. An offset of 2.5 s adds 2500000000. Working from the nearby sample keeps
    // the floating-point part small. An event without a sample becomes NaT.
    auto stamp = [ns](const PassEvent& e) {
        if (e.sample == PassEvent::NO_SAMPLE) return NOT_A_TIME;
        return ns[e.sample] + static_cast<std::int64_t>(std::llround(e.seconds * 1e9));
    };
    // The counterpart of `stamp` for angles: a rise or set that has no sample gives NaN beside its
    // NaT.
    auto azimuth = [](const PassEvent& e) {
        return e.sample == PassEvent::NO_SAMPLE ? NAN : e.azimuth;
    };
    for (std::size_t i = 0; i < passes.size(); ++i) {
        const Pass& p = passes[i];
        // Initialised by position, so the values must stay in the order of the fields of
        // `PassRow`; several neighbours convert to each other silently, and the compiler would not
        // notice an exchange.
        rows[i] = PassRow{static_cast<std::int64_t>(p.station), stamp(p.rise), azimuth(p.rise),
                          stamp(p.culmination), p.culmination.azimuth, p.culmination.elevation,
                          stamp(p.set), azimuth(p.set)};
    }
    return out;
}

}  // namespace

void register_ground(py::module_& m) {
    // The ellipsoid default is a Python string resolved by `ellipsoid_argument` at each call, and
    // the default height is a scalar that broadcasts to the shape of lat and lon.
    m.def("geodetic_to_itrf", &geodetic_to_itrf, py::arg("lat"), py::arg("lon"),
          py::arg("height") = 0.0, py::arg("ellipsoid") = "wgs84",
          R"(Earth-fixed x, y, z of geodetic latitude, longitude and height.

lat and lon in degrees (geodetic latitude, longitude east), height in metres
above the ellipsoid; they broadcast against each other.  ellipsoid is
"wgs84", "grs80" or a pair (a, f): equatorial radius in metres (or the unit
wanted for x, y, z and height) and flattening.  Returns an array of their
broadcast shape + (3,), in metres.)");
    m.def("itrf_to_geodetic", &itrf_to_geodetic, py::arg("xyz"), py::arg("ellipsoid") = "wgs84",
          R"(Geodetic latitude, longitude and height of Earth-fixed x, y, z.

xyz is (..., 3) in metres (or the unit of the ellipsoid's a).  Returns the
tuple (lat, lon, height) of arrays of shape xyz.shape[:-1]: latitude in
[-90, 90] and longitude in [-180, 180] degrees, height in metres.  Exact to
rounding for every point, from the geocentre to far beyond the Moon: the
foot of the normal is found by a Newton iteration that converges from any
start.  On the polar axis the longitude is 0; the geocentre is given as the
point 6356752.3 m below the north pole.  A NaN or infinite coordinate gives
NaN.)");

    // Has no constructor in Python: instances come from `Station.look_angles`. Registered before
    // Station so that the signature pybind11 writes for that method can show the Python class
    // name.
    py::class_<LookAngles>(m, "LookAngles", R"(Azimuth, elevation, range and range rate.

Arrays of shape r.shape[:-1] + station.shape; angles in degrees, range in
the unit of the positions (metres), range rate in that unit per second.)")
        .def_property_readonly("azimuth", [](const LookAngles& s) { return s.azimuth; },
                               "From north through east, degrees in [0, 360).")
        .def_property_readonly("elevation", [](const LookAngles& s) { return s.elevation; },
                               "Above the plane normal to the ellipsoid, degrees.")
        .def_property_readonly("range", [](const LookAngles& s) { return s.range; },
                               "Distance from the station.")
        .def_property_readonly(
            "range_rate",
            [](const LookAngles& s) -> py::object {
                // The missing rate is reported on access, not when the angles are made, so a
                // caller without velocities can still use the other three properties.
                if (s.range_rate.is_none()) {
                    raise(PyExc_ValueError,
                          "range_rate needs velocities: pass v to Station.look_angles");
                }
                return s.range_rate;
            },
            "Rate of change of the range; only when velocities were given.");

    // There are no setters: another position or ellipsoid means a new Station, which is what lets
    // the frames be computed once in `make_station` and reused by each call.
    py::class_<Station>(m, "Station", R"(One or more ground stations at geodetic positions.

Station(lat, lon, height=0.0, ellipsoid="wgs84"): degrees, degrees, metres,
broadcast against each other; the station's shape is theirs (() for one).

Look angles are geometric: the straight line between station and body at the
same instant, with no refraction (0.57 deg at the horizon, about 1 arcmin at
45 deg), no light time (2.3 ms at 700 km, 17 m of a LEO orbit) and no
aberration (the station's Earth rotation speed over c, at most 1.6e-6 rad).)")
        .def(py::init(&make_station), py::arg("lat"), py::arg("lon"), py::arg("height") = 0.0,
             py::arg("ellipsoid") = "wgs84")
        .def_property_readonly("lat", [](const Station& s) { return s.lat; },
                               "Geodetic latitudes, degrees.")
        .def_property_readonly("lon", [](const Station& s) { return s.lon; },
                               "Longitudes east, degrees.")
        .def_property_readonly("height", [](const Station& s) { return s.height; },
                               "Heights above the ellipsoid, metres.")
        .def_property_readonly("itrf", [](const Station& s) { return s.itrf; },
                               "Earth-fixed positions, metres, shape + (3,).")
        .def_property_readonly("shape", [](const Station& s) { return shape_tuple(s.shape); },
                               "The stations' array shape.")
        .def_property_readonly("ellipsoid",
                               [](const Station& s) { return ellipsoid_tuple(s.ellipsoid); },
                               "The pair (a, f) of the ellipsoid.")
        .def("__repr__", &station_repr)
        .def(py::pickle(&station_state, &station_from_state))
        .def("enu", &enu, py::arg("r"), py::kw_only(), py::arg("instants") = py::none(),
             py::arg("frame") = "itrf",
             R"(East, north, up components of r minus each station, metres.

r is (..., 3) in metres, Earth-fixed (frame "itrf"), or in another frame of
Instants.transform at the given instants (then (N, 3), one row per instant).
Returns r.shape[:-1] + station.shape + (3,).)")
        .def("look_angles", &look_angles_of, py::arg("r"), py::arg("v") = py::none(),
             py::kw_only(), py::arg("instants") = py::none(), py::arg("frame") = "itrf",
             R"(Azimuth, elevation, range and, with velocities, range rate.

r (and v, metres per second, of the same shape) as for enu().  Returns a
LookAngles of arrays of shape r.shape[:-1] + station.shape: N instants and M
stations give (N, M).  Its range_rate raises ValueError when v was not given.)")
        .def("find_passes", &find_passes_of, py::arg("instants"), py::arg("r"),
             py::arg("v") = py::none(), py::kw_only(), py::arg("frame") = "itrf",
             py::arg("min_elevation") = 0.0,
             R"(Rise, culmination and set of each pass above min_elevation (degrees).

instants (increasing) are the times of the sampled track r, (N, 3) metres,
and v, its velocities in metres per second if known, in `frame`.  Between
two samples the crossing of the mask is refined on the cubic Hermite
interpolant of the positions and velocities (velocities estimated from the
neighbouring samples when v is None): with 10 s samples of a LEO orbit the
times are good to well under 1 ms.

Returns a structured array, one row per pass, by station then time, with
fields station (index into the flattened stations), rise, culmination, set
(datetime64[ns] UTC; NaT where the track begins or ends inside the pass),
rise_azimuth, culmination_azimuth, culmination_elevation and set_azimuth
(degrees).  A pass that rises and sets between two samples is not seen.)");
}

}  // namespace epochra::numpy_bindings
