#ifndef EPOCHRA_BINDINGS_MATRIX_ARRAYS_HPP
#define EPOCHRA_BINDINGS_MATRIX_ARRAYS_HPP

// Rotation matrices handed to Python as NumPy arrays, exactly as pybind11's
// Eigen conversion makes them: float64, shape (3, 3), column-major strides
// (8, 24), writeable, each viewing a private heap copy of the matrix that a
// capsule (the array's base) frees with the array.  They are made here
// straight through NumPy's C API, with fixed shape and strides, instead of
// through pybind11's general array constructor, which builds a dtype object,
// two heap vectors for shape and strides and a capsule with a type-erased
// destructor for every matrix.  A list of them for a DateTimeArray is filled
// as each matrix is computed, without an intermediate vector of matrices.
//
// The signatures read as before ("numpy.ndarray[numpy.float64[3, 3]]"): the
// names are taken from pybind11's own Eigen caster.

#include <cstddef>
#include <memory>

#include <Eigen/Core>
#include <pybind11/eigen.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "array/date_time_array.hpp"
#include "bindings/interrupts.hpp"

namespace epochra::bindings {

// One matrix, returned by value from a DateTime method.
struct MatrixArray {
    Eigen::Matrix3d matrix;
};

// The matrix of one frame for every element of an array.
struct MatrixList {
    const DateTimeArray& array;
    Eigen::Matrix3d (DateTime::*frame)() const;
};

namespace matrix_arrays_detail {

inline void free_matrix(PyObject* capsule) {
    delete static_cast<Eigen::Matrix3d*>(PyCapsule_GetPointer(capsule, nullptr));
}

}  // namespace matrix_arrays_detail

// A new reference to a (3, 3) float64 array over a private copy of m, or
// nullptr with a Python error set.
inline PyObject* new_matrix_array(const Eigen::Matrix3d& m) {
    namespace py = pybind11;
    using py::detail::npy_api;
    static const Py_intptr_t shape[2] = {3, 3};
    static const Py_intptr_t strides[2] = {sizeof(double), 3 * sizeof(double)};  // column-major
    const npy_api& api = npy_api::get();

    std::unique_ptr<Eigen::Matrix3d> copy(new Eigen::Matrix3d(m));
    PyObject* capsule = PyCapsule_New(copy.get(), nullptr, &matrix_arrays_detail::free_matrix);
    if (capsule == nullptr) return nullptr;
    double* data = copy.release()->data();  // the capsule owns it now

    PyObject* descr = api.PyArray_DescrFromType_(npy_api::NPY_DOUBLE_);
    if (descr == nullptr) {
        Py_DECREF(capsule);
        return nullptr;
    }
    // Steals descr; NumPy derives the contiguity flags from the strides.
    PyObject* array = api.PyArray_NewFromDescr_(api.PyArray_Type_, descr, 2, shape, strides, data,
                                                npy_api::NPY_ARRAY_WRITEABLE_, nullptr);
    if (array == nullptr) {
        Py_DECREF(capsule);
        return nullptr;
    }
    // Steals the capsule, also on failure.
    if (api.PyArray_SetBaseObject_(array, capsule) != 0) {
        Py_DECREF(array);
        return nullptr;
    }
    return array;
}

}  // namespace epochra::bindings

namespace pybind11::detail {

template <>
struct type_caster<epochra::bindings::MatrixArray> {
    static constexpr auto name = make_caster<Eigen::Matrix3d>::name;

    static handle cast(const epochra::bindings::MatrixArray& source, return_value_policy, handle) {
        PyObject* array = epochra::bindings::new_matrix_array(source.matrix);
        if (array == nullptr) throw error_already_set();
        return array;
    }
};

template <>
struct type_caster<epochra::bindings::MatrixList> {
    static constexpr auto name = const_name("list[") + make_caster<Eigen::Matrix3d>::name +
                                 const_name("]");

    static handle cast(const epochra::bindings::MatrixList& source, return_value_policy, handle) {
        const auto& elements = source.array.datetimes;
        object list = reinterpret_steal<object>(PyList_New(static_cast<ssize_t>(elements.size())));
        if (!list) throw error_already_set();
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (i % epochra::bindings::INTERRUPT_CHECK_INTERVAL == 0 && i != 0) {
                epochra::bindings::raise_if_interrupted();
            }
            PyObject* array = epochra::bindings::new_matrix_array((elements[i].*source.frame)());
            if (array == nullptr) throw error_already_set();
            PyList_SET_ITEM(list.ptr(), static_cast<ssize_t>(i), array);
        }
        return list.release();
    }
};

}  // namespace pybind11::detail

#endif  // EPOCHRA_BINDINGS_MATRIX_ARRAYS_HPP
