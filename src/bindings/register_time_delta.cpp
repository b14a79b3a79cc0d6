#include <cstdint>

#include "bindings/bindings.hpp"
#include "time/text_forms.hpp"

namespace epochra::bindings {

void register_time_delta(TimeDeltaClass& cls) {
    cls.def(py::init<std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                     std::int32_t, std::int32_t>(),
            py::arg("years") = 0, py::arg("months") = 0, py::arg("days") = 0,
            py::arg("hours") = 0, py::arg("minutes") = 0, py::arg("seconds") = 0,
            py::arg("nanoseconds") = 0);

    cls.def_readwrite("years", &TimeDelta::years)
        .def_readwrite("months", &TimeDelta::months)
        .def_readwrite("days", &TimeDelta::days)
        .def_readwrite("hours", &TimeDelta::hours)
        .def_readwrite("minutes", &TimeDelta::minutes)
        .def_readwrite("seconds", &TimeDelta::seconds)
        .def_readwrite("nanoseconds", &TimeDelta::nanoseconds);

    cls.def("total_seconds", &TimeDelta::total_seconds);

    cls.def("__repr__", &time_delta_repr).def("__str__", &time_delta_str);
}

}  // namespace epochra::bindings
