#ifndef EPOCHRA_BINDINGS_BINDINGS_HPP
#define EPOCHRA_BINDINGS_BINDINGS_HPP

// The registration helpers, one per group of Python names, called in the
// module's registration order by register_epochra (python_bindings.cpp).

#include <cstdint>

#include <pybind11/pybind11.h>

#include "array/date_time_array.hpp"
#include "bindings/constructed_values.hpp"
#include "bindings/strict_int.hpp"
#include "time/date_time.hpp"
#include "time/time_delta.hpp"

namespace epochra::bindings {

namespace py = pybind11;

using DateTimeClass = py::class_<DateTime>;
using TimeDeltaClass = py::class_<TimeDelta>;
using DateTimeArrayClass = py::class_<DateTimeArray>;

// A read/write int attribute: reading returns the field, writing stores an
// integer (never a truncated float) and nothing else.
template <typename Class>
void int_attribute(py::class_<Class>& cls, const char* name, std::int32_t Class::*field) {
    cls.def_property(
        name, [field](const Class& self) { return self.*field; },
        [field](Class& self, StrictInt value) { self.*field = value.value; });
}

void register_sequence_functions(py::module_& m);  // linspace, arange, jd_to_datetime, now
void register_unit_functions(py::module_& m);      // years ... nanoseconds
void register_date_time(DateTimeClass& cls);
void register_time_delta(TimeDeltaClass& cls);
void register_date_time_array(DateTimeArrayClass& cls);

}  // namespace epochra::bindings

#endif  // EPOCHRA_BINDINGS_BINDINGS_HPP
