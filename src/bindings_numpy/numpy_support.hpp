#ifndef EPOCHRA_BINDINGS_NUMPY_NUMPY_SUPPORT_HPP
#define EPOCHRA_BINDINGS_NUMPY_NUMPY_SUPPORT_HPP

// Small pieces every part of epochra_numpy uses: Ctrl-C between chunks,
// read-only views, errors naming an argument and an index, and Instants made
// from calendar columns.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "frames/frame_graph.hpp"
#include "bindings_numpy/instants.hpp"
#include "bindings_numpy/instants_caster.hpp"

namespace epochra::numpy_bindings {

namespace py = pybind11;

// Between chunks, with the GIL released: takes the GIL back for a moment and
// runs the pending signal handlers; what a handler raises (KeyboardInterrupt)
// leaves the loop.
inline void check_interrupts() {
    py::gil_scoped_acquire acquire;
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
}

// A read-only array over `values`, which `owner` keeps alive.
template <typename T, typename Allocator>
py::array read_only_view(const std::vector<T, Allocator>& values, py::handle owner) {
    py::array view(py::dtype::of<T>(), {values.size()}, {sizeof(T)}, values.data(), owner);
    py::detail::array_proxy(view.ptr())->flags &= ~py::detail::npy_api::NPY_ARRAY_WRITEABLE_;
    return view;
}

[[noreturn]] inline void raise(PyObject* type, const std::string& message) {
    PyErr_SetString(type, message.c_str());
    throw py::error_already_set();
}

// "name[index]: message"
inline std::string at(const std::string& name, std::size_t index, const std::string& message) {
    return name + "[" + std::to_string(index) + "]: " + message;
}

// The first fault a loop found, reported once the loop is over and the GIL held.
struct Fault {
    PyObject* type = nullptr;
    std::string message;
    explicit operator bool() const { return type != nullptr; }
    void set(PyObject* t, std::string m) {
        type = t;
        message = std::move(m);
    }
    void raise_if_set() const {
        if (type != nullptr) raise(type, message);
    }
};

inline std::unique_ptr<Instants> instants_of(CalendarColumns&& fields) {
    return std::make_unique<Instants>(std::make_shared<const CalendarColumns>(std::move(fields)));
}

// Each instant's calendar fields from make(i, columns, fault), which stores
// them (normalised) into row i, or sets fault and returns false; the loop
// runs without the GIL and answers Ctrl-C.
template <typename Make>
std::unique_ptr<Instants> build_instants(std::size_t n, Make make) {
    CalendarColumns columns;
    columns.resize(n);
    Fault fault;
    {
        py::gil_scoped_release release;
        in_chunks(n, check_interrupts, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end && !fault; ++i) {
                if (!make(i, columns, fault)) break;
            }
        });
    }
    fault.raise_if_set();
    return instants_of(std::move(columns));
}

// The column of q, computed (with what it needs) without the GIL.
inline const QuantityValues& quantity_column(Instants& instants, Quantity q) {
    py::gil_scoped_release release;
    return instants.column(q, check_interrupts);
}

// The columns of the quantities of `wanted`, computed together where not yet,
// without the GIL.
inline void compute_quantities(Instants& instants, QuantitySet wanted) {
    py::gil_scoped_release release;
    instants.compute(wanted, check_interrupts);
}

// The frame named by argument `argument`, or ValueError naming the argument.
inline Frame frame_argument(const std::string& name, const char* argument) {
    Frame frame;
    // A name with a NUL in it is no frame's, whatever comes before the NUL.
    if (name.find('\0') != std::string::npos || !frame_from_name(name.c_str(), frame)) {
        raise(PyExc_ValueError,
              std::string(argument) + ": " + py::repr(py::str(name)).cast<std::string>() +
                  " is not one of " + frame_names_text());
    }
    return frame;
}

// numpy, imported once.
inline py::module_ numpy() { return py::module_::import("numpy"); }

// The epochra module (imported by epochra_numpy's own import).
inline py::module_ epochra_module() { return py::module_::import("epochra"); }

}  // namespace epochra::numpy_bindings

#endif  // EPOCHRA_BINDINGS_NUMPY_NUMPY_SUPPORT_HPP
