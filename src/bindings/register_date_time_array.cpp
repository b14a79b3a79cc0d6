#include <cstdint>
#include <utility>
#include <vector>

#include <pybind11/stl.h>

#include "bindings/bindings.hpp"
#include "bindings/float_list.hpp"
#include "bindings/instant_list.hpp"
#include "bindings/list_index.hpp"
#include "bindings/numpy_matrices.hpp"

namespace epochra::bindings {

namespace {

// Python list indexing: negative indices count from the end, and any integer
// outside -len .. len - 1, however large, raises IndexError, which also ends
// iteration.
DateTime element(const DateTimeArray& array, ListIndex index) {
    const std::int64_t size = static_cast<std::int64_t>(array.datetimes.size());
    const std::int64_t position = index.value < 0 ? index.value + size : index.value;
    if (position < 0 || position >= size) throw py::index_error("DateTimeArray index out of range");
    return array.datetimes[static_cast<std::size_t>(position)];
}

// The Python face of a scalar accessor: the same member of every element.
template <double DateTime::*member>
FloatList column(const DateTimeArray& array) {
    return FloatList{array, member};
}

// The Python face of a matrix accessor: a list of new arrays.
template <Eigen::Matrix3d (DateTime::*frame)() const>
NumpyMatrixList matrices(const DateTimeArray& array) {
    return NumpyMatrixList{array, frame};
}

}  // namespace

void register_date_time_array(DateTimeArrayClass& cls) {
    // Any sequence of DateTime (not str or bytes) is copied into the array;
    // Ctrl-C stops the copying of a long one.
    cls.def(py::init([](InstantList items) { return DateTimeArray(std::move(items.elements)); }));
    cls.def("__getitem__", &element);
    cls.def("__len__", [](const DateTimeArray& array) { return array.datetimes.size(); });

    cls.def("jd_utc", &column<&DateTime::jd_utc>)
        .def("jd_ut1", &column<&DateTime::jd_ut1>)
        .def("jd_tai", &column<&DateTime::jd_tai>)
        .def("jd_tt", &column<&DateTime::jd_tt>)
        .def("mjd_utc", &column<&DateTime::mjd_utc>)
        .def("mjd_ut1", &column<&DateTime::mjd_ut1>)
        .def("mjd_tai", &column<&DateTime::mjd_tai>)
        .def("mjd_tt", &column<&DateTime::mjd_tt>)
        .def("gast", &column<&DateTime::gast>)
        .def("gmst", &column<&DateTime::gmst>)
        .def("py", &column<&DateTime::py>)
        .def("px", &column<&DateTime::px>)
        .def("tai_minus_utc", &column<&DateTime::tai_minus_utc>)
        .def("ut1_minus_utc", &column<&DateTime::ut1_minus_utc>);

    cls.def("itrf_to_j2000", &matrices<&DateTime::itrf_to_j2000>)
        .def("gtod_to_itrf", &matrices<&DateTime::gtod_to_itrf>)
        .def("teme_to_gtod", &matrices<&DateTime::teme_to_gtod>)
        .def("tod_to_teme", &matrices<&DateTime::tod_to_teme>)
        .def("mod_to_tod", &matrices<&DateTime::mod_to_tod>)
        .def("j2000_to_mod", &matrices<&DateTime::j2000_to_mod>);
}

}  // namespace epochra::bindings
