#include "bindings/bindings.hpp"
#include "bindings/numpy_matrices.hpp"
#include "time/date_arithmetic.hpp"
#include "time/text_forms.hpp"

namespace epochra::bindings {

namespace {

template <Eigen::Matrix3d (DateTime::*frame)() const>
NumpyMatrix matrix(const DateTime& d) {
    return NumpyMatrix{(d.*frame)()};
}

}  // namespace

void register_date_time(DateTimeClass& cls) {
    cls.def(py::init([](StrictInt year, StrictInt month, StrictInt day, StrictInt hour,
                        StrictInt minute, StrictInt second, StrictInt nanosecond) {
                return DateTime(year.value, month.value, day.value, hour.value, minute.value,
                                second.value, nanosecond.value);
            }),
            py::arg("year"), py::arg("month"), py::arg("day"), py::arg("hour") = 0,
            py::arg("minute") = 0, py::arg("second") = 0, py::arg("nanosecond") = 0);

    // Properties are plain stores: writing one recomputes nothing.
    int_attribute(cls, "year", &DateTime::year);
    int_attribute(cls, "month", &DateTime::month);
    int_attribute(cls, "day", &DateTime::day);
    int_attribute(cls, "hour", &DateTime::hour);
    int_attribute(cls, "minute", &DateTime::minute);
    int_attribute(cls, "second", &DateTime::second);
    int_attribute(cls, "nanosecond", &DateTime::nanosecond);
    cls.def_readwrite("px", &DateTime::px)
        .def_readwrite("py", &DateTime::py)
        .def_readwrite("gmst", &DateTime::gmst)
        .def_readwrite("gast", &DateTime::gast);

    cls.def("__repr__", &date_time_repr).def("__str__", &date_time_str);

    // Plain methods, not Python operators: the left operand is always the
    // DateTime and any other right operand is refused with TypeError.  The
    // two __sub__ overloads are tried in this order.
    cls.def("__sub__", &difference)
        .def("__add__", &shifted_forward)
        .def("__sub__", &shifted_backward);

    cls.def_readwrite("jd_utc", &DateTime::jd_utc)
        .def_readwrite("jd_ut1", &DateTime::jd_ut1)
        .def_readwrite("jd_tai", &DateTime::jd_tai)
        .def_readwrite("jd_tt", &DateTime::jd_tt)
        .def_readwrite("mjd_utc", &DateTime::mjd_utc)
        .def_readwrite("mjd_ut1", &DateTime::mjd_ut1)
        .def_readwrite("mjd_tai", &DateTime::mjd_tai)
        .def_readwrite("mjd_tt", &DateTime::mjd_tt);

    // Each call returns a new float64 (3, 3) array over a column-major copy.
    cls.def("gtod_to_itrf", &matrix<&DateTime::gtod_to_itrf>)
        .def("teme_to_gtod", &matrix<&DateTime::teme_to_gtod>)
        .def("tod_to_teme", &matrix<&DateTime::tod_to_teme>)
        .def("mod_to_tod", &matrix<&DateTime::mod_to_tod>)
        .def("j2000_to_mod", &matrix<&DateTime::j2000_to_mod>)
        .def("itrf_to_j2000", &matrix<&DateTime::itrf_to_j2000>);
}

}  // namespace epochra::bindings
