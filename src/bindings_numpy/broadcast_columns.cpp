/*
 * Turns Python values into arrays and works out how several of them broadcast against each other.
 * The BroadcastColumns constructor settles the common shape, then the element count, then a byte
 * stride for each array and axis, with 0 where an array repeats. A Cursor walks that shape in flat
 * order and keeps one byte offset per array, so reading an element is an addition to the array's
 * data pointer. Errors are set as Python exceptions and thrown as error_already_set, so these
 * functions need the GIL.
 */
#include "bindings_numpy/broadcast_columns.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace epochra::numpy_bindings {

py::array array_of(py::handle value) {
    // The null dtype and the two zero depth limits leave the value's own dtype and number of axes
    // as they are.
    PyObject* made = py::detail::npy_api::get().PyArray_FromAny_(
        value.ptr(), nullptr, 0, 0, py::detail::npy_api::NPY_ARRAY_ENSUREARRAY_, nullptr);
    if (made == nullptr) throw py::error_already_set();
    // PyArray_FromAny returns a new reference; stealing it hands over ownership without a second
    // count that nobody would release.
    return py::reinterpret_steal<py::array>(made);
}

void refuse_masked(py::handle value, const std::string& name) {
    if (py::isinstance(value, py::module_::import("numpy.ma").attr("MaskedArray"))) {
        PyErr_SetString(PyExc_TypeError,
                        (name + ": a masked array, whose mask would be ignored; pass the values "
                                "to use, e.g. a.compressed() or a.filled(...)")
                            .c_str());
        throw py::error_already_set();
    }
}

std::string shape_text(const py::array& a) {
    std::string text = "(";
    for (py::ssize_t d = 0; d < a.ndim(); ++d) {
        text += (d == 0 ? "" : ", ") + std::to_string(a.shape(d));
    }
    return text + (a.ndim() == 1 ? ",)" : ")");
}

BroadcastColumns::BroadcastColumns(std::vector<py::array> arrays, const std::string& names)
    : arrays_(std::move(arrays)) {
    py::ssize_t ndim = 0;
    for (const py::array& a : arrays_) ndim = std::max(ndim, a.ndim());
    // Starting from all ones lets the first array with a longer axis set the length. With only
    // zero-dimensional arrays the shape stays empty and size_ keeps its initial 1, one element.
    shape_.assign(static_cast<std::size_t>(ndim), 1);
    bool broadcasts = true;
    for (const py::array& a : arrays_) {
        // Axes are matched from the last; a length 1 stretches to any other.
        for (py::ssize_t d = 0; d < a.ndim(); ++d) {
            // Shapes are aligned at their last axis. For (2, 1) and (3,), ndim is 2: the first
            // array makes the shape {2, 1}, then axis 0 of the second lands on axis 1 and raises
            // it to 3, giving (2, 3).
            py::ssize_t& target = shape_[static_cast<std::size_t>(ndim - a.ndim() + d)];
            const py::ssize_t length = a.shape(d);
            if (length == target || length == 1) continue;
            if (target == 1) {
                target = length;
            } else {
                // The error waits until after the loop because its message lists the shapes of all
                // arrays, not just the pair that clashed.
                broadcasts = false;
            }
        }
    }
    if (!broadcasts) {
        std::string shapes;
        for (const py::array& a : arrays_) shapes += (shapes.empty() ? "" : ", ") + shape_text(a);
        PyErr_SetString(PyExc_ValueError,
                        (names + ": the shapes " + shapes + " do not broadcast together").c_str());
        throw py::error_already_set();
    }
    // Arrays made by broadcasting (stride 0) can have shapes far larger than
    // their memory: the product is checked before it is trusted.
    constexpr std::size_t MOST = static_cast<std::size_t>(std::numeric_limits<py::ssize_t>::max()) / 64;
    for (const py::ssize_t length : shape_) {
        const std::size_t l = static_cast<std::size_t>(length);
        // Dividing MOST by the length tests the product without forming it, so the test itself
        // cannot wrap around. A zero length is let through first, as it would divide by zero.
        if (l != 0 && size_ > MOST / l) {
            PyErr_SetString(PyExc_MemoryError,
                            (names + ": the broadcast shape holds too many elements").c_str());
            throw py::error_already_set();
        }
        size_ *= l;
    }
    for (const py::ssize_t length : shape_) {
        if (length == 0) size_ = 0;
    }
    for (const py::array& a : arrays_) {
        std::vector<py::ssize_t> strides(static_cast<std::size_t>(ndim), 0);
        for (py::ssize_t d = 0; d < a.ndim(); ++d) {
            // An axis of length 1 keeps stride 0, so its one value is read again at each step.
            // With float64 data in the broadcast shape (2, 3), a contiguous (2, 1) array gets
            // strides {8, 0} and a contiguous (3,) array gets {0, 8}.
            if (a.shape(d) != 1) strides[static_cast<std::size_t>(ndim - a.ndim() + d)] = a.strides(d);
        }
        strides_.push_back(std::move(strides));
        data_.push_back(static_cast<const char*>(a.data()));
    }
}

// Starts on element 0 with all offsets 0, so at() is valid before any seek when there are
// elements, and seek(1) can take the short path. The cursor only refers to the columns, which must
// outlive it.
BroadcastColumns::Cursor::Cursor(const BroadcastColumns& columns)
    : columns_(columns),
      current_(0),
      index_(columns.shape_.size(), 0),
      offsets_(columns.arrays_.size(), 0) {}

void BroadcastColumns::Cursor::seek(std::size_t i) {
    const std::size_t ndim = index_.size();
    const std::size_t count = offsets_.size();
    if (i == current_ + 1) {
        // The next element: the last axis steps on, carrying into the ones before.
        current_ = i;
        for (std::size_t d = ndim; d-- > 0;) {
            for (std::size_t k = 0; k < count; ++k) offsets_[k] += columns_.strides_[k][d];
            if (++index_[d] < columns_.shape_[d]) return;
            // Takes back the whole run along this axis before the carry. In shape (2, 3), going
            // from element 2 to 3, an array with strides {0, 8} goes from offset 16 to 24 and back
            // to 0, while one with {8, 0} gains 8 on axis 0.
            for (std::size_t k = 0; k < count; ++k) {
                offsets_[k] -= columns_.strides_[k][d] * columns_.shape_[d];
            }
            index_[d] = 0;
        }
        return;
    }
    // Any other jump rebuilds the position from scratch, peeling off the last axis first: element
    // 4 of shape (2, 3) gives 4 % 3 = 1, then 1 % 2 = 1, so index (1, 1). The element must lie
    // below size(); an empty shape has none to seek, and its zero length cannot be a divisor.
    current_ = i;
    std::fill(offsets_.begin(), offsets_.end(), 0);
    std::size_t rest = i;
    for (std::size_t d = ndim; d-- > 0;) {
        const std::size_t length = static_cast<std::size_t>(columns_.shape_[d]);
        index_[d] = static_cast<py::ssize_t>(rest % length);
        rest /= length;
        for (std::size_t k = 0; k < count; ++k) offsets_[k] += columns_.strides_[k][d] * index_[d];
    }
}

}  // namespace epochra::numpy_bindings
