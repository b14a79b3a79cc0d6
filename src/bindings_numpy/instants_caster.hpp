#ifndef EPOCHRA_BINDINGS_NUMPY_INSTANTS_CASTER_HPP
#define EPOCHRA_BINDINGS_NUMPY_INSTANTS_CASTER_HPP

// Every Instants that reaches the module's code has had its constructor run,
// once: an object made by Instants.__new__ alone is refused with TypeError
// wherever it is converted (the instance a method is called on, a property's
// owner, an operand), as epochra's own values are.  Every file that converts
// an Instants includes this header, so they all see the same caster.

#include <pybind11/pybind11.h>

#include "bindings/constructed_values.hpp"
#include "bindings_numpy/instants.hpp"

namespace pybind11::detail {

template <>
struct type_caster<epochra::numpy_bindings::Instants>
    : constructed_value_caster<epochra::numpy_bindings::Instants> {};

}  // namespace pybind11::detail

#endif  // EPOCHRA_BINDINGS_NUMPY_INSTANTS_CASTER_HPP
