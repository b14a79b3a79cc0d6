#ifndef EPOCHRA_BINDINGS_CONSTRUCTED_VALUES_HPP
#define EPOCHRA_BINDINGS_CONSTRUCTED_VALUES_HPP

// Every DateTime, TimeDelta and DateTimeArray that reaches the module's code
// has had its constructor run, and has had it run once.
//
// Python can make an instance without its constructor: DateTime.__new__(DateTime)
// returns an object whose value was never built.  pybind11 would hand such an
// object to a method as freshly allocated, uninitialised memory (it allocates
// the value lazily, the first time the object is converted), so its fields, or
// a DateTimeArray's length and data pointer, would be whatever the heap held.
// The casters below refuse such an object with TypeError before anything is
// allocated or read: as the instance a method is called on, as a property's
// owner, as an operand, as an argument, and as an element of a list.
//
// Calling __init__ again on an instance that is already built raises TypeError
// as well (pybind11 itself would return without doing anything): the value
// stays as it was, and a new instance is made by calling the class.

#include <Python.h>

#include <string>

#include <pybind11/pybind11.h>

#include "array/date_time_array.hpp"
#include "time/date_time.hpp"
#include "time/time_delta.hpp"

namespace epochra::bindings {

namespace py = pybind11;

// Whether `object` is an instance of the registered class `type` whose
// constructor has not completed.  Objects of other types are not its concern.
inline bool is_unconstructed(PyObject* object, const py::detail::type_info* type) {
    if (type == nullptr || !PyObject_TypeCheck(object, type->type)) return false;
    auto* inst = reinterpret_cast<py::detail::instance*>(object);
    const py::detail::value_and_holder held =
        inst->get_value_and_holder(type, /*throw_if_missing=*/false);
    return held.inst != nullptr && !held.holder_constructed();
}

inline std::string class_name(const py::detail::type_info* type) {
    return py::detail::get_fully_qualified_tp_name(type->type);
}

[[noreturn]] inline void refuse_unconstructed(const py::detail::type_info* type) {
    const std::string name = class_name(type);
    throw py::type_error(name + " object was made without running its constructor: call the " +
                         "constructor, " + name + "(...), to make one");
}

// The class's type record, looked up once: the checks run on every call.
template <typename Value>
const py::detail::type_info* registered_type() {
    static const py::detail::type_info* const type =
        py::detail::get_type_info(typeid(Value), /*throw_if_missing=*/true);
    return type;
}

// __init__ through pybind11's own dispatcher, unless the instance is already
// built.  Installed in place of the dispatcher of the class's __init__, so the
// Python signature, argument names and docstring stay pybind11's.
template <typename Value>
struct SingleConstruction {
    static inline PyCFunctionWithKeywords dispatcher = nullptr;

    static PyObject* init(PyObject* record, PyObject* args, PyObject* kwargs) {
        if (PyTuple_GET_SIZE(args) > 0) {
            PyObject* self = PyTuple_GET_ITEM(args, 0);
            const py::detail::type_info* type = registered_type<Value>();
            if (PyObject_TypeCheck(self, type->type) && !is_unconstructed(self, type)) {
                const std::string name = class_name(type);
                PyErr_SetString(PyExc_TypeError,
                                (name + ".__init__() called on an object that is already " +
                                 "constructed; its value is unchanged: call the constructor, " +
                                 name + "(...), to make a new one")
                                    .c_str());
                return nullptr;
            }
        }
        return dispatcher(record, args, kwargs);
    }
};

// Puts SingleConstruction<Value>::init in front of the class's __init__.
// Call it once, after the constructor has been registered.
template <typename Value>
void construct_at_most_once(py::class_<Value>& cls) {
    // The class holds __init__ as an instancemethod around a built-in function.
    const py::object init = py::getattr(cls, "__init__");
    const py::handle function = py::detail::get_function(init);
    if (!function || !PyCFunction_Check(function.ptr())) {
        py::pybind11_fail("__init__ is not a built-in function");
    }
    PyMethodDef* method = reinterpret_cast<PyCFunctionObject*>(function.ptr())->m_ml;
    SingleConstruction<Value>::dispatcher =
        reinterpret_cast<PyCFunctionWithKeywords>(reinterpret_cast<void (*)()>(method->ml_meth));
    method->ml_meth = reinterpret_cast<PyCFunction>(
        reinterpret_cast<void (*)()>(&SingleConstruction<Value>::init));
}

}  // namespace epochra::bindings

namespace pybind11::detail {

// The usual caster of a registered class, after the check above.
template <typename Value>
struct constructed_value_caster : type_caster_base<Value> {
    bool load(handle source, bool convert) {
        const type_info* type = epochra::bindings::registered_type<Value>();
        if (source && epochra::bindings::is_unconstructed(source.ptr(), type)) {
            epochra::bindings::refuse_unconstructed(type);
        }
        return type_caster_base<Value>::load(source, convert);
    }
};

template <>
struct type_caster<epochra::DateTime> : constructed_value_caster<epochra::DateTime> {};
template <>
struct type_caster<epochra::TimeDelta> : constructed_value_caster<epochra::TimeDelta> {};
template <>
struct type_caster<epochra::DateTimeArray> : constructed_value_caster<epochra::DateTimeArray> {};

}  // namespace pybind11::detail

#endif  // EPOCHRA_BINDINGS_CONSTRUCTED_VALUES_HPP
