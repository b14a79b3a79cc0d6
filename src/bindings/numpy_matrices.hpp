#ifndef EPOCHRA_BINDINGS_NUMPY_MATRICES_HPP
#define EPOCHRA_BINDINGS_NUMPY_MATRICES_HPP

// Rotation matrices handed to Python as NumPy arrays, exactly as pybind11's
// Eigen conversion makes them: float64, shape (3, 3), column-major strides
// (8, 24), writeable, each viewing a private heap copy of the matrix that a
// capsule (the array's base) frees with the array.  They are made here
// straight through NumPy's C API, with fixed shape and strides, instead of
// through pybind11's general array constructor, which builds a dtype object,
// two heap vectors for shape and strides and a capsule with a type-erased
// destructor for every matrix.  A list of them for a DateTimeArray is filled
// as each matrix is computed, without an intermediate vector of matrices, and
// the float64 descriptor is looked up once per list.
//
// The 72-byte copy comes from Python's small-object allocator, like the
// capsule and the array object around it: a million matrices are a million
// small blocks made and freed together, which that allocator serves from its
// pools far faster than the C library's malloc.  Its blocks are at least
// 16-byte aligned.  Both the allocation and the capsule's destructor, which
// frees the copy, run with the GIL held, as that allocator requires.
//
// The signatures read as before ("numpy.ndarray[numpy.float64[3, 3]]"): the
// names are taken from pybind11's own Eigen caster.

#include <cstddef>
#include <cstring>

#include <Eigen/Core>
#include <pybind11/eigen.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "array/date_time_array.hpp"
#include "bindings/constructed_values.hpp"
#include "bindings/interrupts.hpp"

namespace epochra::bindings {

// One matrix, returned by value from a DateTime method, for Python a NumPy array.
struct NumpyMatrix {
    Eigen::Matrix3d matrix;
};

// The matrix of one frame for every element of a DateTimeArray, for Python a
// new list of NumPy arrays.
struct NumpyMatrixList {
    const DateTimeArray& array;
    Eigen::Matrix3d (DateTime::*frame)() const;
};

namespace numpy_matrices_detail {

inline void free_matrix(PyObject* capsule) {
    PyObject_Free(PyCapsule_GetPointer(capsule, nullptr));
}

}  // namespace numpy_matrices_detail

// Makes the arrays; holds the float64 descriptor for as many as are made.
class NumpyMatrixMaker {
public:
    NumpyMatrixMaker()
        : api_(pybind11::detail::npy_api::get()),
          descr_(api_.PyArray_DescrFromType_(pybind11::detail::npy_api::NPY_DOUBLE_)) {
        if (descr_ == nullptr) throw pybind11::error_already_set();
    }
    ~NumpyMatrixMaker() { Py_DECREF(descr_); }
    NumpyMatrixMaker(const NumpyMatrixMaker&) = delete;
    NumpyMatrixMaker& operator=(const NumpyMatrixMaker&) = delete;

    // A new reference to a (3, 3) float64 array over a private copy of m, or
    // nullptr with a Python error set.
    PyObject* make(const Eigen::Matrix3d& m) const {
        using pybind11::detail::npy_api;
        static constexpr Py_intptr_t shape[2] = {3, 3};
        static constexpr Py_intptr_t strides[2] = {sizeof(double),
                                                   3 * sizeof(double)};  // column-major
        static_assert(sizeof(Eigen::Matrix3d) == 9 * sizeof(double), "a bare 3 x 3 block");

        void* copy = PyObject_Malloc(sizeof(Eigen::Matrix3d));
        if (copy == nullptr) {
            PyErr_NoMemory();
            return nullptr;
        }
        std::memcpy(copy, m.data(), sizeof(Eigen::Matrix3d));
        PyObject* capsule = PyCapsule_New(copy, nullptr, &numpy_matrices_detail::free_matrix);
        if (capsule == nullptr) {
            PyObject_Free(copy);
            return nullptr;
        }
        // Steals a reference to the descriptor; NumPy derives the contiguity
        // flags from the strides.
        Py_INCREF(descr_);
        PyObject* array = api_.PyArray_NewFromDescr_(api_.PyArray_Type_, descr_, 2, shape, strides,
                                                     copy, npy_api::NPY_ARRAY_WRITEABLE_, nullptr);
        if (array == nullptr) {
            Py_DECREF(capsule);
            return nullptr;
        }
        // Steals the capsule, also on failure.
        if (api_.PyArray_SetBaseObject_(array, capsule) != 0) {
            Py_DECREF(array);
            return nullptr;
        }
        return array;
    }

private:
    const pybind11::detail::npy_api& api_;
    PyObject* descr_;
};

}  // namespace epochra::bindings

namespace pybind11::detail {

template <>
struct type_caster<epochra::bindings::NumpyMatrix> {
    static constexpr auto name = make_caster<Eigen::Matrix3d>::name;

    static handle cast(const epochra::bindings::NumpyMatrix& source, return_value_policy, handle) {
        PyObject* array = epochra::bindings::NumpyMatrixMaker().make(source.matrix);
        if (array == nullptr) throw error_already_set();
        return array;
    }
};

template <>
struct type_caster<epochra::bindings::NumpyMatrixList> {
    static constexpr auto name = const_name("list[") + make_caster<Eigen::Matrix3d>::name +
                                 const_name("]");

    static handle cast(const epochra::bindings::NumpyMatrixList& source, return_value_policy,
                       handle) {
        const auto& elements = source.array.datetimes;
        object list = reinterpret_steal<object>(PyList_New(static_cast<ssize_t>(elements.size())));
        if (!list) throw error_already_set();
        const epochra::bindings::NumpyMatrixMaker maker;
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (i % epochra::CHUNK_INSTANTS == 0 && i != 0) {
                epochra::bindings::raise_if_interrupted();
            }
            PyObject* array = maker.make((elements[i].*source.frame)());
            if (array == nullptr) throw error_already_set();
            PyList_SET_ITEM(list.ptr(), static_cast<ssize_t>(i), array);
        }
        return list.release();
    }
};

}  // namespace pybind11::detail

#endif  // EPOCHRA_BINDINGS_NUMPY_MATRICES_HPP
