#ifndef EPOCHRA_BINDINGS_NUMPY_BROADCAST_COLUMNS_HPP
#define EPOCHRA_BINDINGS_NUMPY_BROADCAST_COLUMNS_HPP

// Arguments read as if broadcast against each other and flattened in C
// order, one element at a time, without making the broadcast copies: a field
// given as one number costs one number, however many instants it reaches.
//
// Every shape and stride is read from the array objects themselves (NumPy's C
// structures), and the broadcast is worked out here, not by a Python-level
// NumPy function: whatever such a function answers, an element is only ever
// read within the array it belongs to.

#include <cstddef>
#include <string>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

namespace epochra::numpy_bindings {

namespace py = pybind11;

// value as an ndarray (NumPy's PyArray_FromAny, as numpy.asarray): a
// subclass comes as its base class, a masked array without its mask.
py::array array_of(py::handle value);

// TypeError naming the argument when value is a masked array, whose mask
// array_of would drop.
void refuse_masked(py::handle value, const std::string& name);

// The shape as Python writes it: "()", "(3,)", "(2, 3)".
std::string shape_text(const py::array& a);

class BroadcastColumns {
public:
    // The arrays broadcast together; ValueError naming `names` (the
    // arguments, comma separated) when their shapes do not broadcast.
    BroadcastColumns(std::vector<py::array> arrays, const std::string& names);

    // Elements of the broadcast shape.
    std::size_t size() const { return size_; }

    // Where the broadcast shape has at most one axis: array k's first
    // element and its step in bytes along that axis (0 where it is one
    // value for every element), so that element i of array k lies at
    // data[k] + i * step[k].  False, with nothing set, for more axes.
    bool one_axis(std::vector<const char*>& data, std::vector<py::ssize_t>& step) const {
        if (shape_.size() > 1) return false;
        data = data_;
        step.assign(data_.size(), 0);
        if (!shape_.empty()) {
            for (std::size_t k = 0; k < data_.size(); ++k) step[k] = strides_[k][0];
        }
        return true;
    }

    // Walks the elements in flat order; fastest when asked for them one
    // after the other, as the loops of build_instants do.
    class Cursor {
    public:
        explicit Cursor(const BroadcastColumns& columns);
        // Moves to flat element i of the broadcast shape.
        void seek(std::size_t i);
        // Where element i (the last sought) of array k lies.
        const char* at(std::size_t k) const { return columns_.data_[k] + offsets_[k]; }

    private:
        const BroadcastColumns& columns_;
        std::size_t current_;
        std::vector<py::ssize_t> index_;    // the multi-index of current_
        std::vector<py::ssize_t> offsets_;  // per array, in bytes
    };

private:
    std::vector<py::array> arrays_;  // kept alive while their data is read
    std::vector<const char*> data_;
    std::vector<py::ssize_t> shape_;
    // strides_[k][d]: array k's step along axis d of the broadcast shape,
    // 0 where it is broadcast.
    std::vector<std::vector<py::ssize_t>> strides_;
    std::size_t size_ = 1;
};

}  // namespace epochra::numpy_bindings

#endif  // EPOCHRA_BINDINGS_NUMPY_BROADCAST_COLUMNS_HPP
