// Instants.matrix, the rotation matrices between two frames, and
// Instants.transform, positions and velocities carried between frames in
// place without an (N, 3, 3) array; both chunk by chunk, without the GIL.
// The frames are the core's (frames/frame_list.cpp), named in the docstrings
// and in epochra_numpy.FRAMES from its list.

#include <array>
#include <string>

#include "array/frame_matrices.hpp"
#include "array/frame_states.hpp"
#include "bindings_numpy/broadcast_columns.hpp"
#include "bindings_numpy/eop_policy.hpp"
#include "bindings_numpy/numpy_support.hpp"
#include "bindings_numpy/registration.hpp"
#include "util/huge_pages.hpp"

namespace epochra::numpy_bindings {

namespace {

// A new C-contiguous (n, 3) float64 array holding `value`, which is (n, 3), or
// (3,) repeated over the n instants.
py::array_t<double> states_argument(py::handle value, std::size_t n, const char* name) {
    // Real numbers only: NumPy would drop an imaginary part with a warning
    // and turn text into numbers.
    refuse_masked(value, name);
    // Converted without asking for a dtype, so the kind tested next is the one the caller's data
    // really has, before anything is cast to double.
    const py::array given = array_of(value);
    const char kind = given.dtype().kind();
    if (kind != 'f' && kind != 'i' && kind != 'u' && kind != 'b') {
        raise(PyExc_TypeError, std::string(name) +
                                   ": expected an array of floats of shape (N, 3) "
                                   "or (3,), got dtype " +
                                   std::string(py::str(given.dtype())));
    }
    // One dimension of length 3 is a single vector for all instants, also when n is 3; rows per
    // instant need two dimensions. With n = 1, both (3,) and (1, 3) are accepted.
    const bool one = given.ndim() == 1 && given.shape(0) == 3;
    const bool each = given.ndim() == 2 && given.shape(1) == 3 &&
                      static_cast<std::size_t>(given.shape(0)) == n;
    if (!one && !each) {
        raise(PyExc_ValueError, std::string(name) + ": expected shape (" + std::to_string(n) +
                                    ", 3), one row per instant, or (3,), got " + shape_text(given));
    }
    // A new array even when the input already has the right type and shape, because transform
    // overwrites it in place and the caller's data must stay unchanged.
    py::array_t<double> out({n, std::size_t{3}});
    // NumPy copies and broadcasts (3,) over the rows.
    out[py::make_tuple(py::ellipsis())] = given;
    return out;
}

// The model's column of q, computed (with what it needs) without the GIL.
const std::vector<double>& model_column(Instants& self, ModelQuantity q) {
    // The GIL comes back when release is destroyed, on return or when an exception leaves the
    // function, so callers can go on using Python objects.
    py::gil_scoped_release release;
    return self.column(q, check_interrupts);
}

// X, Y and s interpolated between nodes where that pays, and the model's
// groups `along` marks on the same pass over the instants.
std::array<const double*, 3> interpolated_cip(Instants& self,
                                              const std::array<bool, MODEL_GROUP_COUNT>& along) {
    py::gil_scoped_release release;
    return self.interpolated_cip(check_interrupts, along);
}

// The columns of the quantities `inputs` names, computed where not yet;
// without `pole_offsets` the celestial pole offsets are left out; with
// `interpolate`, X, Y and s are interpolated between nodes of the series
// where the instants are dense enough for it to pay.
//
// The Earth-orientation check comes first, when they read the daily table.
FrameColumns columns_of(Instants& self, FrameInputs inputs, bool pole_offsets, bool interpolate,
                        const py::object& eop) {
    // Both checks come before any column is computed, so under "raise" a call that reaches past
    // the table fails without paying for the series.
    check_eop_argument(eop);
    if (reads_eop(inputs)) check_eop(self, eop);
    FrameColumns columns;
    QuantitySet wanted;
    // The wanted quantities are gathered into one set and requested together; the loop after the
    // computation only collects pointers.
    for (int k = 0; k < QUANTITY_COUNT; ++k) {
        if (inputs.reads(static_cast<Quantity>(k))) wanted = wanted.with(static_cast<Quantity>(k));
    }
    compute_quantities(self, wanted);
    for (int k = 0; k < QUANTITY_COUNT; ++k) {
        const Quantity q = static_cast<Quantity>(k);
        if (inputs.reads(q)) {
            // A pointer and not a copy, so the column must stay in place in self for as long as
            // the returned FrameColumns is used.
            columns.column[static_cast<std::size_t>(k)] = quantity_column(self, q).data();
        }
    }
    // Decides which model columns are handed on: those the frame pair reads, less dx and dy when
    // the pole offsets are turned off. Both loops below use it, so the groups computed on the
    // shared pass agree with the columns picked up afterwards.
    const auto wanted_model = [&](ModelQuantity q) {
        const bool offset = q == ModelQuantity::dx || q == ModelQuantity::dy;
        return inputs.reads(q) && (pole_offsets || !offset);
    };
    if (interpolate && inputs.reads(ModelQuantity::cip_x)) {
        // First, so that the other groups read come on its pass.
        std::array<bool, MODEL_GROUP_COUNT> along{};
        // Marks whole groups and not single quantities, so one wanted member is enough to bring
        // its group along.
        for (int k = 0; k < MODEL_QUANTITY_COUNT; ++k) {
            const ModelQuantity q = static_cast<ModelQuantity>(k);
            if (wanted_model(q)) along[static_cast<std::size_t>(model_group_of(q))] = true;
        }
        const std::array<const double*, 3> cip = interpolated_cip(self, along);
        // The array's order is X, Y, s, and each pointer goes to the slot of its own quantity.
        columns.model[static_cast<std::size_t>(ModelQuantity::cip_x)] = cip[0];
        columns.model[static_cast<std::size_t>(ModelQuantity::cip_y)] = cip[1];
        columns.model[static_cast<std::size_t>(ModelQuantity::cio_s)] = cip[2];
    }
    for (int k = 0; k < MODEL_QUANTITY_COUNT; ++k) {
        const ModelQuantity q = static_cast<ModelQuantity>(k);
        // With interpolation the cip group's pointers were set above; going through model_column
        // here would replace them with that group's ordinary columns. This relies on a frame pair
        // that reads anything in the cip group also reading cip_x, which is what triggers the
        // interpolation.
        if (wanted_model(q) && !(interpolate && model_group_of(q) == ModelGroup::cip)) {
            columns.model[static_cast<std::size_t>(k)] = model_column(self, q).data();
        }
    }
    return columns;
}

// Resolves the frame names, gathers the input columns, then fills one row-major 3 by 3 matrix per
// instant straight into the new NumPy array. The names come first, so an unknown frame fails
// before any column is computed.
py::array matrix(Instants& self, const std::string& from_name, const std::string& to_name,
                 bool pole_offsets, bool interpolate, const py::object& eop) {
    const Frame from = frame_argument(from_name, "from_frame");
    const Frame to = frame_argument(to_name, "to_frame");
    const FrameColumns columns =
        columns_of(self, frame_inputs(from, to), pole_offsets, interpolate, eop);
    const std::size_t n = self.size();
    py::array_t<double> out({n, std::size_t{3}, std::size_t{3}});
    double* data = out.mutable_data();
    // Comes before the first write, because memory pages are normally assigned when first touched.
    // A matrix takes 72 bytes, so a million instants need 72 MB.
    advise_huge_pages(data, n * 9 * sizeof(double));
    {
        // The raw pointer was taken while the GIL was held; the loop works only on plain memory
        // and touches no Python object.
        py::gil_scoped_release release;
        in_chunks(n, check_interrupts, [&](std::size_t begin, std::size_t end) {
            // Each chunk covers begin up to but not including end. Input columns and output move
            // on together: a chunk beginning at instant 1000 writes from double 9000.
            fill_frame_matrices(from, to, columns.from(begin), end - begin, data + 9 * begin);
        });
    }
    return out;
}

// Copies r and v into fresh arrays and rotates those copies in place, chunk by chunk. Position and
// velocity go through the same call, since the velocity may need the position for the
// Earth-rotation term.
py::object transform(Instants& self, const std::string& from_name, const std::string& to_name,
                     py::handle r, py::handle v, bool pole_offsets, bool interpolate,
                     const py::object& eop) {
    const Frame from = frame_argument(from_name, "from_frame");
    const Frame to = frame_argument(to_name, "to_frame");
    const std::size_t n = self.size();
    // The states are checked before the columns are computed, so a wrong shape or dtype is
    // reported before the costly part.
    py::array_t<double> positions = states_argument(r, n, "r");
    py::array_t<double> velocities;
    const bool with_velocity = !v.is_none();
    if (with_velocity) velocities = states_argument(v, n, "v");
    const FrameColumns columns =
        columns_of(self, frame_inputs(from, to), pole_offsets, interpolate, eop);
    double* r_data = positions.mutable_data();
    // A null pointer tells the loop that there are no velocities. It has to be tested again for
    // each chunk, as an offset may not be added to it.
    double* v_data = with_velocity ? velocities.mutable_data() : nullptr;
    {
        py::gil_scoped_release release;
        in_chunks(n, check_interrupts, [&](std::size_t begin, std::size_t end) {
            // A state has three doubles, so the chunk beginning at instant 1000 starts at double
            // 3000 of each array.
            transform_states(from, to, columns.from(begin), end - begin, r_data + 3 * begin,
                             v_data ? v_data + 3 * begin : nullptr);
        });
    }
    // Without v the result is the bare array, not a tuple of one, so callers can use it directly.
    if (!with_velocity) return std::move(positions);
    return py::make_tuple(positions, velocities);
}

// Every frame's name in double quotes: "j2000", "mod", ...
std::string quoted_frame_names() {
    std::string text;
    for (int k = 0; k < frame_count(); ++k) {
        text += std::string(k > 0 ? ", \"" : "\"") + frame_name(Frame{k}) + "\"";
    }
    return text;
}

}  // namespace

// Adds matrix, transform and one read-only property per model quantity to the Python class. The
// docstrings are assembled at run time from the core's frame list, so a frame added there also
// appears here.
void register_frame_methods(InstantsClass& cls) {
    // The docstrings name the frames of the list; pybind11 keeps the pointer.
    static const std::string matrix_doc =
        R"(Rotation matrices from one frame to another, shape (N, 3, 3), row-major.

Frames: )" + quoted_frame_names() + R"( (FRAMES), and
"itrs", the same frame as "itrf".  A matrix times a column of source-frame
coordinates gives target-frame coordinates.

The classical chain j2000 -> mod -> tod -> teme -> gtod -> itrf (IAU
1976/1980): its one step pairs and itrf->j2000 are bit-identical to the
epochra.DateTime methods; j2000->itrf is the transpose of itrf->j2000;
other forward pairs are the product of the steps between, formed from the
left ((S[b-1] S[b-2]) ...) S[a], e.g. teme->itrf = W G; every backward pair
is the transpose of its forward pair; a frame to itself is the identity.

The CIO-based chain gcrs -> cirs -> tirs -> itrs (IERS Conventions 2010,
IAU 2006/2000A), and gcrs -> eme2000 (the IAU 2006 frame bias): X, Y and s
from TT, the Earth rotation angle from UT1, both as exact two-part Julian
Dates; s' and the pole.  With pole_offsets (the default), the celestial pole
offsets dX, dY of the daily table are added to X and Y, as the Conventions
prescribe; pole_offsets=False leaves them out, as erfa.c2t06a does.  Where
the instants are dense (the nodes of the series every half day of TT they
need number under a quarter of them), X, Y and s are interpolated between
those nodes by polynomials of degree 7, within 1 microarcsecond of the full
series (0.02 measured); interpolate=False runs the full series at every
instant.  The two chains meet at the terrestrial frame; teme->cirs and
teme->gcrs are formed as one turn about the pole, R3(GMST - s' - ERA), the
pole's two polar motions cancelling, equal to the path through itrf to
rounding, and velocities take that same matrix.
eop: "warn", "raise" or "ignore" for instants past the Earth-orientation
table, for this call (default: set_eop_policy's).)";
    static const std::string transform_doc =
        R"(Positions, and velocities, carried from one frame to another.

r and v are (N, 3) arrays, one row per instant, or (3,) arrays used at every
instant, in any unit; the results keep it, and velocities are in that unit
per second.  Frames are those of matrix(): )" + quoted_frame_names() + R"(,
and "itrs".  With r alone, returns the new (N, 3) positions, each the
matrix of matrix(from_frame, to_frame, pole_offsets=..., interpolate=...)
times r.  With v,
returns the tuple (r, v).  eop: as in matrix().

Where the path crosses between TEME and GTOD, or between CIRS and TIRS, the
velocity takes the rotation of the Earth: v_GTOD = G v_TEME - omega x r_GTOD,
and v_TEME = G^T (v_GTOD + omega x r_GTOD) the other way (R3(ERA) for G
between CIRS and TIRS), with omega = (0, 0, 7.292115146706979e-5 rad/s), the
rate of the Earth rotation angle, 2 pi * 1.00273781191135448 / 86400 rad per
second of UT1, as in Vallado et al. (2006), AIAA 2006-6753.  (astropy and
skyfield use the rate of GMST, IAU 1982, 7.2921158553e-5 rad/s: their
velocities differ by 0.05 mm/s at 7000 km from the geocentre, 0.3 mm/s at
geostationary distance.)  Neglected: the rates of precession, nutation and
polar motion, below 1e-11 rad/s, which move a LEO velocity (7000 km from
the geocentre) by less than 1e-4 m/s.

No (N, 3, 3) array is made: the matrices of a few hundred instants at a time
are built and applied.  NaN coordinates give NaN results.)";
    // Everything after kw_only must be given by name, so the two booleans cannot be swapped
    // unnoticed in a call.
    cls.def("matrix", &matrix, py::arg("from_frame"), py::arg("to_frame"), py::kw_only(),
            py::arg("pole_offsets") = true, py::arg("interpolate") = true, py::arg("eop") = py::none(),
            matrix_doc.c_str());
    cls.def("transform", &transform, py::arg("from_frame"), py::arg("to_frame"), py::arg("r"),
            py::arg("v") = py::none(), py::kw_only(), py::arg("pole_offsets") = true,
            py::arg("interpolate") = true, py::arg("eop") = py::none(), transform_doc.c_str());

    for (const ModelQuantityInfo& info : MODEL_QUANTITIES) {
        // Copied out of the table entry so that the getter can capture it by value; the getter
        // runs long after this loop has ended.
        const ModelQuantity q = info.quantity;
        cls.def_property_readonly(
            info.name,
            [q](py::object self) -> py::array {
                // The getter takes the Python object and not Instants&, because the view needs it
                // as its owner: the column's memory must not go away while a view of it exists.
                Instants& instants = self.cast<Instants&>();
                // An attribute read has no place for an eop argument, so the process-wide policy
                // applies. The check runs at each read, also when the column has already been
                // computed.
                if (reads_eop(q)) check_eop(instants, py::none());
                return read_only_view(model_column(instants, q), self);
            },
            (std::string(info.description) + " float64, a read-only view, computed when first read.")
                .c_str());
    }
}

void register_frame_names(py::module_& m) {
    // A tuple, so Python code cannot change the list in place. Position k holds the name of
    // Frame{k}, the same order the docstrings use.
    py::tuple names(frame_count());
    for (int k = 0; k < frame_count(); ++k) {
        names[static_cast<std::size_t>(k)] = frame_name(Frame{k});
    }
    m.attr("FRAMES") = names;
}

}  // namespace epochra::numpy_bindings
