#include <cstdint>
#include <vector>

#include <pybind11/eigen.h>
#include <pybind11/stl.h>

#include "bindings/bindings.hpp"

namespace epochra::bindings {

namespace {

// Python list indexing: negative indices count from the end, and anything
// outside -len .. len - 1 raises IndexError, which also ends iteration.
DateTime element(const DateTimeArray& array, std::int32_t index) {
    const std::int64_t size = static_cast<std::int64_t>(array.datetimes.size());
    const std::int64_t position = index < 0 ? index + size : index;
    if (position < 0 || position >= size) throw py::index_error("DateTimeArray index out of range");
    return array.datetimes[static_cast<std::size_t>(position)];
}

}  // namespace

void register_date_time_array(DateTimeArrayClass& cls) {
    // Any sequence of DateTime (not str or bytes) is copied into the array.
    cls.def(py::init<std::vector<DateTime>>());
    cls.def("__getitem__", &element);
    cls.def("__len__", [](const DateTimeArray& array) { return array.datetimes.size(); });

    cls.def("jd_utc", &DateTimeArray::jd_utc)
        .def("jd_ut1", &DateTimeArray::jd_ut1)
        .def("jd_tai", &DateTimeArray::jd_tai)
        .def("jd_tt", &DateTimeArray::jd_tt)
        .def("mjd_utc", &DateTimeArray::mjd_utc)
        .def("mjd_ut1", &DateTimeArray::mjd_ut1)
        .def("mjd_tai", &DateTimeArray::mjd_tai)
        .def("mjd_tt", &DateTimeArray::mjd_tt)
        .def("gast", &DateTimeArray::gast)
        .def("gmst", &DateTimeArray::gmst)
        .def("py", &DateTimeArray::py)
        .def("px", &DateTimeArray::px)
        .def("tai_minus_utc", &DateTimeArray::tai_minus_utc)
        .def("ut1_minus_utc", &DateTimeArray::ut1_minus_utc);

    cls.def("itrf_to_j2000", &DateTimeArray::itrf_to_j2000)
        .def("gtod_to_itrf", &DateTimeArray::gtod_to_itrf)
        .def("teme_to_gtod", &DateTimeArray::teme_to_gtod)
        .def("tod_to_teme", &DateTimeArray::tod_to_teme)
        .def("mod_to_tod", &DateTimeArray::mod_to_tod)
        .def("j2000_to_mod", &DateTimeArray::j2000_to_mod);
}

}  // namespace epochra::bindings
