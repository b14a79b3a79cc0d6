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

// The object that stands as a class's __init__: it holds the function pybind11
// made for the constructor, refuses an instance that is already built, and
// passes every other call on to that function unchanged.  pybind11's own
// function would return None without doing anything on an instance that is
// already built.  Everything a caller can read of it besides the refusal is
// the held function's: its docstring (the Python signature, argument names and
// text), name, qualified name, text signature and repr.  Bound to an instance
// it is a method, as the function was.
struct SingleConstruction {
    PyObject_HEAD
    PyObject* constructor;              // pybind11's __init__, a built-in function
    const py::detail::type_info* type;  // the class it constructs
};

namespace single_construction_detail {

inline PyObject* call(PyObject* wrapper, PyObject* args, PyObject* kwargs) {
    const auto* self = reinterpret_cast<SingleConstruction*>(wrapper);
    if (PyTuple_GET_SIZE(args) > 0) {
        PyObject* instance = PyTuple_GET_ITEM(args, 0);
        if (PyObject_TypeCheck(instance, self->type->type) &&
            !is_unconstructed(instance, self->type)) {
            const std::string name = class_name(self->type);
            PyErr_SetString(PyExc_TypeError,
                            (name + ".__init__() called on an object that is already " +
                             "constructed; its value is unchanged: call the constructor, " + name +
                             "(...), to make a new one")
                                .c_str());
            return nullptr;
        }
    }
    return PyObject_Call(self->constructor, args, kwargs);
}

// As a function: bound to an instance, a method; read from the class, itself.
inline PyObject* bind(PyObject* wrapper, PyObject* instance, PyObject*) {
    if (instance == nullptr || instance == Py_None) {
        Py_INCREF(wrapper);
        return wrapper;
    }
    return PyMethod_New(wrapper, instance);
}

inline PyObject* held(PyObject* wrapper) {
    return reinterpret_cast<SingleConstruction*>(wrapper)->constructor;
}

// __doc__ is found on the type first, so it is read through a descriptor;
// every other attribute the wrapper lacks is the held function's.
inline PyObject* doc(PyObject* wrapper, void*) {
    return PyObject_GetAttrString(held(wrapper), "__doc__");
}

inline PyObject* get_attribute(PyObject* wrapper, PyObject* name) {
    PyObject* found = PyObject_GenericGetAttr(wrapper, name);
    if (found != nullptr || !PyErr_ExceptionMatches(PyExc_AttributeError)) return found;
    PyErr_Clear();
    return PyObject_GetAttr(held(wrapper), name);
}

inline PyObject* repr(PyObject* wrapper) { return PyObject_Repr(held(wrapper)); }

inline void dealloc(PyObject* wrapper) {
    PyTypeObject* type = Py_TYPE(wrapper);
    Py_XDECREF(held(wrapper));
    type->tp_free(wrapper);
    Py_DECREF(type);  // instances of a heap type own a reference to it
}

// The type of the wrappers, made once; it is reachable only through them.
inline PyTypeObject* wrapper_type() {
    static PyTypeObject* const type = [] {
        static PyGetSetDef getset[] = {{"__doc__", &doc, nullptr, nullptr, nullptr},
                                       {nullptr, nullptr, nullptr, nullptr, nullptr}};
        static PyType_Slot slots[] = {{Py_tp_call, reinterpret_cast<void*>(&call)},
                                      {Py_tp_descr_get, reinterpret_cast<void*>(&bind)},
                                      {Py_tp_getattro, reinterpret_cast<void*>(&get_attribute)},
                                      {Py_tp_getset, getset},
                                      {Py_tp_repr, reinterpret_cast<void*>(&repr)},
                                      {Py_tp_dealloc, reinterpret_cast<void*>(&dealloc)},
                                      {0, nullptr}};
        // METHOD_DESCRIPTOR: calling it with the instance first is the same
        // as calling it bound, so CPython may skip making the bound method.
        static PyType_Spec type_description = {"epochra.constructor", sizeof(SingleConstruction), 0,
                                               Py_TPFLAGS_DEFAULT | Py_TPFLAGS_METHOD_DESCRIPTOR,
                                               slots};
        PyObject* made = PyType_FromSpec(&type_description);
        if (made == nullptr) throw py::error_already_set();
        return reinterpret_cast<PyTypeObject*>(made);
    }();
    return type;
}

}  // namespace single_construction_detail

// Stands a SingleConstruction in front of the class's __init__.  Call it
// once, after the constructor has been registered.
template <typename Value>
void construct_at_most_once(py::class_<Value>& cls) {
    // The class holds __init__ as an instancemethod around a built-in
    // function; the wrapper holds the function.
    auto constructor =
        py::reinterpret_borrow<py::object>(py::detail::get_function(py::getattr(cls, "__init__")));
    if (!constructor || !PyCFunction_Check(constructor.ptr())) {
        py::pybind11_fail("__init__ is not a built-in function");
    }
    PyTypeObject* type = single_construction_detail::wrapper_type();
    auto wrapper = py::reinterpret_steal<py::object>(type->tp_alloc(type, 0));
    if (!wrapper) throw py::error_already_set();
    auto* fields = reinterpret_cast<SingleConstruction*>(wrapper.ptr());
    fields->constructor = constructor.release().ptr();
    fields->type = registered_type<Value>();
    py::setattr(cls, "__init__", wrapper);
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
