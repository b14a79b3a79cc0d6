#ifndef EPOCHRA_BINDINGS_STRICT_INT_HPP
#define EPOCHRA_BINDINGS_STRICT_INT_HPP

// A 32-bit integer argument that accepts integers only: a Python int, or an
// object that says it is one through __index__ (numpy's integer scalars),
// within -2147483648 .. 2147483647.  pybind11's own int conversion would also
// take anything with __int__ and truncate it, so numpy.float32(1.5),
// Fraction(3, 2) or Decimal("1.5") would quietly become 1; here they are
// refused with TypeError, like a float.

#include <cstdint>

#include <pybind11/pybind11.h>

namespace epochra::bindings {

struct StrictInt {
    std::int32_t value;
};

}  // namespace epochra::bindings

namespace pybind11::detail {

template <>
struct type_caster<epochra::bindings::StrictInt> {
    PYBIND11_TYPE_CASTER(epochra::bindings::StrictInt, const_name("int"));

    bool load(handle source, bool /*convert*/) {
        make_caster<std::int32_t> integer;
        if (!integer.load(source, /*convert=*/false)) return false;
        value.value = cast_op<std::int32_t>(integer);
        return true;
    }

    static handle cast(epochra::bindings::StrictInt source, return_value_policy, handle) {
        return PyLong_FromLong(source.value);
    }
};

}  // namespace pybind11::detail

#endif  // EPOCHRA_BINDINGS_STRICT_INT_HPP
