#ifndef EPOCHRA_BINDINGS_FLOAT_LIST_HPP
#define EPOCHRA_BINDINGS_FLOAT_LIST_HPP

// One double member of every element of a DateTimeArray, handed to Python as
// a new list of floats.  The list is filled straight from the elements in one
// pass, without the intermediate vector of doubles that the C++ accessors
// return: gathering a quantity for a million instants then costs little more
// than making a million Python floats.  Long lists answer Ctrl-C between
// chunks (bindings/interrupts.hpp).  A failure throws, with the Python error
// set, as every caster of the module's own does (bindings/numpy_matrices.hpp).

#include <pybind11/pybind11.h>

#include "array/date_time_array.hpp"
#include "bindings/constructed_values.hpp"
#include "bindings/interrupts.hpp"
#include "util/prefetch.hpp"

namespace epochra::bindings {

struct FloatList {
    const DateTimeArray& array;
    double DateTime::*member;
};

}  // namespace epochra::bindings

namespace pybind11::detail {

template <>
struct type_caster<epochra::bindings::FloatList> {
    static constexpr auto name = const_name("list[float]");

    static handle cast(const epochra::bindings::FloatList& column, return_value_policy, handle) {
        const auto& elements = column.array.datetimes;
        object list = reinterpret_steal<object>(PyList_New(static_cast<ssize_t>(elements.size())));
        if (!list) throw error_already_set();
        const std::size_t size = elements.size();
        const std::size_t chunk = epochra::CHUNK_INSTANTS;
        for (std::size_t start = 0; start < size; start += chunk) {
            if (start != 0) epochra::bindings::raise_if_interrupted();  // drops the partial list
            const std::size_t end = size - start > chunk ? start + chunk : size;
            for (std::size_t i = start; i < end; ++i) {
                // The records are 176 bytes apart: ask for the line a few
                // elements ahead while this float is made.
                if (i + 32 < size) EPOCHRA_PREFETCH(&(elements[i + 32].*column.member));
                PyObject* value = PyFloat_FromDouble(elements[i].*column.member);
                if (value == nullptr) throw error_already_set();  // drops the partial list
                PyList_SET_ITEM(list.ptr(), static_cast<ssize_t>(i), value);
            }
        }
        return list.release();
    }
};

}  // namespace pybind11::detail

#endif  // EPOCHRA_BINDINGS_FLOAT_LIST_HPP
