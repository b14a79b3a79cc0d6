#ifndef EPOCHRA_BINDINGS_NUMPY_REGISTRATION_HPP
#define EPOCHRA_BINDINGS_NUMPY_REGISTRATION_HPP

// The registration of epochra_numpy, in groups called in this order by
// the module's entry point (module.cpp).

#include <pybind11/pybind11.h>

#include "bindings_numpy/instants.hpp"
#include "bindings_numpy/instants_caster.hpp"

namespace epochra::numpy_bindings {

namespace py = pybind11;
using InstantsClass = py::class_<Instants>;

void register_constructors(InstantsClass& cls);  // make_instants.cpp
void register_readers(InstantsClass& cls);       // read_instants.cpp
void register_frame_methods(InstantsClass& cls); // frame_methods.cpp
void register_status_constants(py::module_& m);  // read_instants.cpp
void register_frame_names(py::module_& m);       // frame_methods.cpp
void register_table_functions(py::module_& m);   // eop_table.cpp
void register_time_scales(InstantsClass& cls);   // time_scales.cpp
void register_ground(py::module_& m);            // ground.cpp
void register_eop_policy(py::module_& m);        // eop_policy.cpp
void register_tables(py::module_& m, InstantsClass& cls);  // time_tables.cpp

// The tables a `table` argument names: None for the process's default.
SharedTables tables_argument(const py::object& table);
// The instants, just made, on the tables a `table` argument names (None
// leaves the default they were made with).
std::unique_ptr<Instants> on_tables(std::unique_ptr<Instants> instants, const py::object& table);
// The instants, just made through the leap seconds of `tables`, on them.
std::unique_ptr<Instants> on_tables(std::unique_ptr<Instants> instants, SharedTables tables);

// Instants from an epochra.DateTime, an epochra.DateTimeArray or a sequence
// of epochra.DateTime; `name` is the argument named in errors.
std::unique_ptr<Instants> instants_from_epochra(py::handle value, const char* name);

// Instants from numpy.datetime64 values of any unit and byte order, flattened;
// `name` is the argument named in errors.
std::unique_ptr<Instants> instants_from_datetime64(py::handle values, const char* name);

}  // namespace epochra::numpy_bindings

#endif  // EPOCHRA_BINDINGS_NUMPY_REGISTRATION_HPP
