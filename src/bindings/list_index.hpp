#ifndef EPOCHRA_BINDINGS_LIST_INDEX_HPP
#define EPOCHRA_BINDINGS_LIST_INDEX_HPP

// An index into a DateTimeArray, as Python lists take it: any integer, a
// Python int or an object that says it is one through __index__ (numpy's
// integer scalars), however large.  An index beyond 64 bits is held as the
// nearest 64-bit value, which lies outside any array, so it raises the same
// IndexError as every other index out of range; a 32-bit conversion would
// refuse it with TypeError instead.  Floats, and anything else without
// __index__, are refused with TypeError.

#include <cstdint>
#include <limits>

#include <pybind11/pybind11.h>

namespace epochra::bindings {

struct ListIndex {
    std::int64_t value;
};

}  // namespace epochra::bindings

namespace pybind11::detail {

template <>
struct type_caster<epochra::bindings::ListIndex> {
    PYBIND11_TYPE_CASTER(epochra::bindings::ListIndex, const_name("int"));

    bool load(handle source, bool /*convert*/) {
        if (PyFloat_Check(source.ptr()) || !PyIndex_Check(source.ptr())) return false;
        const object integer = reinterpret_steal<object>(PyNumber_Index(source.ptr()));
        if (!integer) {
            PyErr_Clear();
            return false;
        }
        int overflow = 0;
        const long long index = PyLong_AsLongLongAndOverflow(integer.ptr(), &overflow);
        if (index == -1 && PyErr_Occurred()) {
            PyErr_Clear();
            return false;
        }
        using Limits = std::numeric_limits<std::int64_t>;
        value.value = overflow > 0 ? Limits::max() : overflow < 0 ? Limits::min() : index;
        return true;
    }

    static handle cast(epochra::bindings::ListIndex source, return_value_policy, handle) {
        return PyLong_FromLongLong(source.value);
    }
};

}  // namespace pybind11::detail

#endif  // EPOCHRA_BINDINGS_LIST_INDEX_HPP
