// Instants.transform: positions, and velocities, carried between frames in
// place, chunk by chunk, without the GIL and without an (N, 3, 3) array.

#include <string>

#include "array/frame_states.hpp"
#include "bindings_numpy/numpy_support.hpp"
#include "bindings_numpy/registration.hpp"

namespace epochra::numpy_bindings {

namespace {

// Writes the shape as Python prints a tuple, for error messages: (5, 3) gives "(5, 3)", and a
// single dimension keeps its trailing comma, "(3,)". A scalar has no dimensions and gives "()".
std::string shape_text(const py::array& a) {
    std::string text = "(";
    for (py::ssize_t k = 0; k < a.ndim(); ++k) {
        if (k > 0) text += ", ";
        text += std::to_string(a.shape(k));
    }
    return text + (a.ndim() == 1 ? ",)" : ")");
}

// A new C-contiguous (n, 3) float64 array holding `value`, which is (n, 3), or
// (3,) repeated over the n instants.
py::array_t<double> states_argument(py::handle value, std::size_t n, const char* name) {
    // Real numbers only: NumPy would drop an imaginary part with a warning
    // and turn text into numbers.
    const py::array given = numpy().attr("asarray")(value);
    // NumPy's one-letter kind codes: f float, i signed integer, u unsigned integer, b bool.
    // Complex (c), text (U, S) and object (O) arrays are refused. A plain list of Python floats
    // passes, since asarray has already made it a float array.
    const char kind = given.dtype().kind();
    if (kind != 'f' && kind != 'i' && kind != 'u' && kind != 'b') {
        raise(PyExc_TypeError, std::string(name) +
                                   ": expected an array of floats of shape (N, 3) "
                                   "or (3,), got dtype " +
                                   std::string(py::str(given.dtype())));
    }
    // The number of dimensions tells the two forms apart, so with n = 3 a (3, 3) array is still
    // read as one row per instant. A (1, 3) array is refused unless n is 1, although NumPy itself
    // would broadcast it.
    const bool one = given.ndim() == 1 && given.shape(0) == 3;
    const bool each = given.ndim() == 2 && given.shape(1) == 3 &&
                      static_cast<std::size_t>(given.shape(0)) == n;
    if (!one && !each) {
        raise(PyExc_ValueError, std::string(name) + ": expected shape (" + std::to_string(n) +
                                    ", 3), one row per instant, or (3,), got " + shape_text(given));
    }
    // A fresh array even when the input already has the right shape and type: transform overwrites
    // it in place, and the caller's own array must not change.
    py::array_t<double> out({n, std::size_t{3}});
    // NumPy copies and broadcasts (3,) over the rows.
    out[py::make_tuple(py::ellipsis())] = given;
    return out;
}

// Copies the inputs into new arrays, collects the per-instant columns this pair of frames needs,
// then overwrites the copies chunk by chunk. Work on Python objects is done before the GIL is
// released; the loop body sees only raw pointers.
py::object transform(Instants& self, const std::string& from_name, const std::string& to_name,
                     py::handle r, py::handle v) {
    const Frame from = frame_argument(from_name, "from_frame");
    const Frame to = frame_argument(to_name, "to_frame");
    const std::size_t n = self.size();
    py::array_t<double> positions = states_argument(r, n, "r");
    py::array_t<double> velocities;
    const bool with_velocity = !v.is_none();
    if (with_velocity) velocities = states_argument(v, n, "v");
    const FrameInputs inputs = state_inputs(from, to, with_velocity);
    // A column is requested only if inputs asks for it; otherwise its pointer stays null. These
    // pointers are read in the loop below, so the storage behind quantity_column must outlive this
    // statement.
    const double* jd_tt = inputs.jd_tt ? quantity_column(self, Quantity::jd_tt).data() : nullptr;
    const double* gmst = inputs.gmst ? quantity_column(self, Quantity::gmst).data() : nullptr;
    const double* px = inputs.pole ? quantity_column(self, Quantity::px).data() : nullptr;
    const double* py_ = inputs.pole ? quantity_column(self, Quantity::py).data() : nullptr;
    double* r_data = positions.mutable_data();
    double* v_data = with_velocity ? velocities.mutable_data() : nullptr;
    {
        // The GIL is taken back at the end of this block, before the Python results are built.
        py::gil_scoped_release release;
        in_chunks(n, check_interrupts, [&](std::size_t begin, std::size_t end) {
            // Null must stay null: adding begin to it would make an absent column look present.
            // Columns advance by one double per instant, states by three, so a chunk starting at
            // instant 100 reads jd_tt[100] and writes from r_data[300].
            auto at = [begin](const double* p) { return p ? p + begin : nullptr; };
            transform_states(from, to, at(jd_tt), at(gmst), at(px), at(py_), end - begin,
                             r_data + 3 * begin, v_data ? v_data + 3 * begin : nullptr);
        });
    }
    if (!with_velocity) return std::move(positions);
    return py::make_tuple(positions, velocities);
}

}  // namespace

void register_transform(InstantsClass& cls) {
    // r and v arrive as plain handles, so lists work as well as arrays and states_argument does
    // the checking. The None default for v is what transform tests to choose between a bare array
    // and a tuple.
    cls.def("transform", &transform, py::arg("from_frame"), py::arg("to_frame"), py::arg("r"),
            py::arg("v") = py::none(),
            R"(Positions, and velocities, carried from one frame to another.

r and v are (N, 3) arrays, one row per instant, or (3,) arrays used at every
instant, in any unit; the results keep it, and velocities are in that unit
per second.  Frames are those of matrix(): "j2000", "mod", "tod", "teme",
"gtod", "itrf".  With r alone, returns the new (N, 3) positions, each the
matrix of matrix(from_frame, to_frame) times r.  With v, returns the tuple
(r, v).

Where the path crosses between TEME and GTOD, the velocity takes the
rotation of the Earth-fixed frames: v_GTOD = G v_TEME - omega x r_GTOD,
and v_TEME = G^T (v_GTOD + omega x r_GTOD) the other way, with
omega = (0, 0, 7.292115146706979e-5 rad/s), the rate of the Earth rotation
angle, 2 pi * 1.00273781191135448 / 86400 rad per second of UT1, as in
Vallado et al. (2006), AIAA 2006-6753.  (astropy and skyfield use the rate of
GMST, IAU 1982, 7.2921158553e-5 rad/s: their velocities differ by 0.05 mm/s
at 7000 km from the geocentre, 0.3 mm/s at geostationary distance.)
Neglected: the rates of precession, nutation and polar
motion, below 1e-11 rad/s, which move a LEO velocity (7000 km from the
geocentre) by less than 1e-4 m/s.

No (N, 3, 3) array is made: the matrices of a few hundred instants at a time
are built and applied.  NaN coordinates give NaN results.)");
}

}  // namespace epochra::numpy_bindings
