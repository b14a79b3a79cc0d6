#include "bindings/bindings.hpp"
#include "time/sequences.hpp"

namespace epochra::bindings {

namespace {

constexpr const char* LINSPACE_DOC = R"(
        Generate n evenly spaced DateTime objects between two specified DateTime points

        :param dt1: The first DateTime
        :param dt2: The second DateTime
        :param n: The number of DateTime objects to generate
        :return: A vector of DateTime objects
        )";

constexpr const char* ARANGE_DOC = R"(
        Generate DateTime objects between two specified DateTime points with a specified step size.

        :param dt1: The first DateTime
        :param dt2: The second DateTime
        :param step: The step size
        :return: A vector of DateTime objects
        )";

}  // namespace

// No keyword names are registered: every parameter is positional only.
void register_sequence_functions(py::module_& m) {
    m.def("linspace", &datetime_linspace, LINSPACE_DOC);
    m.def("arange", &datetime_arange, ARANGE_DOC);
    m.def("jd_to_datetime", &jd_to_datetime, "Convert a Julian Date to a DateTime object.");
    m.def("now", &now, "Get the current DateTime.");
}

void register_unit_functions(py::module_& m) {
    m.def("years", &years);
    m.def("months", &months);
    m.def("days", &days);
    m.def("hours", &hours);
    m.def("minutes", &minutes);
    m.def("seconds", &seconds);
    m.def("nanoseconds", &nanoseconds);
}

}  // namespace epochra::bindings
