/*
 * Gives Python the TimeDelta class: a constructor from seven integer fields, one attribute for
 * each of those fields, total_seconds and the two text forms.
 */
#include "bindings/bindings.hpp"
#include "time/text_forms.hpp"

namespace epochra::bindings {

void register_time_delta(TimeDeltaClass& cls) {
    // Each field passes through StrictInt, so TimeDelta(days=1.5) raises TypeError and does not
    // lose the half day. The arguments reach the core constructor by position, so their order here
    // has to match its own.
    cls.def(py::init([](StrictInt years, StrictInt months, StrictInt days, StrictInt hours,
                        StrictInt minutes, StrictInt seconds, StrictInt nanoseconds) {
                return TimeDelta(years.value, months.value, days.value, hours.value, minutes.value,
                                 seconds.value, nanoseconds.value);
            }),
            py::arg("years") = 0, py::arg("months") = 0, py::arg("days") = 0, py::arg("hours") = 0,
            py::arg("minutes") = 0, py::arg("seconds") = 0, py::arg("nanoseconds") = 0);

    int_attribute(cls, "years", &TimeDelta::years);
    int_attribute(cls, "months", &TimeDelta::months);
    int_attribute(cls, "days", &TimeDelta::days);
    int_attribute(cls, "hours", &TimeDelta::hours);
    int_attribute(cls, "minutes", &TimeDelta::minutes);
    int_attribute(cls, "seconds", &TimeDelta::seconds);
    int_attribute(cls, "nanoseconds", &TimeDelta::nanoseconds);

    cls.def("total_seconds", &TimeDelta::total_seconds);

    cls.def("__repr__", &time_delta_repr).def("__str__", &time_delta_str);
}

}  // namespace epochra::bindings
