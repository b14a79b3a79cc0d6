// epochra_numpy: the instants of epochra as NumPy columns.
//
// The same C++ core as the module epochra, seen through arrays: an Instants
// holds N instants as calendar columns and answers each quantity or matrix as
// one array, computed in chunked loops without the GIL and without a Python
// object per instant.  Every number is the one epochra gives.

#include "array/column_fault.hpp"
#include "bindings_numpy/numpy_support.hpp"
#include "bindings_numpy/registration.hpp"

#ifndef EPOCHRA_VERSION
#define EPOCHRA_VERSION "0.0.0"
#endif

PYBIND11_MODULE(epochra_numpy, m) {
    namespace py = pybind11;
    namespace nb = epochra::numpy_bindings;
    m.doc() = "Arrays in, arrays out: the instants of epochra as NumPy columns.";
    // epochra's classes are registered first, so that DateTime and
    // DateTimeArray values cross between the two modules in C++.
    nb::epochra_module();
    nb::numpy();
    m.attr("__version__") = EPOCHRA_VERSION;
    // A fault the core's column loops throw becomes the Python exception of
    // its kind, with the core's message (an argument and an index).
    py::register_local_exception_translator([](std::exception_ptr thrown) {
        try {
            if (thrown) std::rethrow_exception(thrown);
        } catch (const epochra::ColumnFault& fault) {
            const epochra::FaultKind kind = fault.kind();
            PyErr_SetString(kind == epochra::FaultKind::overflow ? PyExc_OverflowError
                            : kind == epochra::FaultKind::index  ? PyExc_IndexError
                                                                 : PyExc_ValueError,
                            fault.what());
        }
    });
    nb::InstantsClass cls(m, "Instants", R"(N UTC instants held as columns; immutable.

The calendar fields and the fourteen quantities are NumPy arrays; each
quantity is computed the first time it is read, from what it needs only,
and kept.  Every value is bit-identical to epochra.DateTime's for the same
fields.)");
    nb::register_tables(m, cls);
    nb::register_constructors(cls);
    nb::register_readers(cls);
    nb::register_frame_methods(cls);
    nb::register_time_scales(cls);
    nb::register_status_constants(m);
    nb::register_frame_names(m);
    nb::register_table_functions(m);
    nb::register_ground(m);
    nb::register_eop_policy(m);
}
