#ifndef EPOCHRA_BINDINGS_BINDINGS_HPP
#define EPOCHRA_BINDINGS_BINDINGS_HPP

// The registration helpers, one per group of Python names, called in the
// module's registration order by register_epochra (python_bindings.cpp).

#include <pybind11/pybind11.h>

#include "time/date_time.hpp"

namespace epochra::bindings {

namespace py = pybind11;

using DateTimeClass = py::class_<DateTime>;

void register_date_time(DateTimeClass& cls);

}  // namespace epochra::bindings

#endif  // EPOCHRA_BINDINGS_BINDINGS_HPP
