#ifndef EPOCHRA_BINDINGS_FLOAT_COLUMN_HPP
#define EPOCHRA_BINDINGS_FLOAT_COLUMN_HPP

// One double member of every element of a DateTimeArray, handed to Python as
// a new list of floats.  The list is filled straight from the elements in one
// pass, without the intermediate vector of doubles that the C++ accessors
// return: gathering a quantity for a million instants then costs little more
// than making a million Python floats.  Long lists answer Ctrl-C between
// chunks (bindings/interrupts.hpp).

#include <pybind11/pybind11.h>

#include "array/date_time_array.hpp"
#include "bindings/constructed_values.hpp"
#include "bindings/interrupts.hpp"
#include "util/prefetch.hpp"

namespace epochra::bindings {

struct FloatColumn {
    const DateTimeArray& array;
    double DateTime::*member;
};

}  // namespace epochra::bindings

namespace pybind11::detail {

template <>
struct type_caster<epochra::bindings::FloatColumn> {
    static constexpr auto name = const_name("list[float]");

    static handle cast(const epochra::bindings::FloatColumn& column, return_value_policy, handle) {
        const auto& elements = column.array.datetimes;
        object list = reinterpret_steal<object>(PyList_New(static_cast<ssize_t>(elements.size())));
        if (!list) return handle();
        const std::size_t size = elements.size();
        const std::size_t chunk = epochra::bindings::INTERRUPT_CHECK_INTERVAL;
        for (std::size_t start = 0; start < size; start += chunk) {
            if (start != 0) epochra::bindings::raise_if_interrupted();  // drops the partial list
            const std::size_t end = size - start > chunk ? start + chunk : size;
            for (std::size_t i = start; i < end; ++i) {
                // The records are 176 bytes apart: ask for the line a few
                // elements ahead while this float is made.
                if (i + 32 < size) EPOCHRA_PREFETCH(&(elements[i + 32].*column.member));
                PyObject* value = PyFloat_FromDouble(elements[i].*column.member);
                if (value == nullptr) return handle();
                PyList_SET_ITEM(list.ptr(), static_cast<ssize_t>(i), value);
            }
        }
        return list.release();
    }
};

}  // namespace pybind11::detail

#endif  // EPOCHRA_BINDINGS_FLOAT_COLUMN_HPP
