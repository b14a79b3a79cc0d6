// The module's entry point and its one registration function.
//
// Names are registered in one fixed order: the module functions, then the
// classes DateTime, TimeDelta and DateTimeArray with their members.

#include "bindings/bindings.hpp"

namespace epochra::bindings {

namespace {

// Creates the Python type now, so that every signature registered from here
// on names it as epochra.<Name>, but leaves it off the module until its turn
// in the registration order.
template <typename Class>
py::class_<Class> declare_class(py::module_& m, const char* name) {
    py::class_<Class> cls(m, name);
    py::delattr(m, name);
    return cls;
}

}  // namespace

void register_epochra(py::module_& m) {
    DateTimeClass date_time = declare_class<DateTime>(m, "DateTime");
    TimeDeltaClass time_delta = declare_class<TimeDelta>(m, "TimeDelta");
    DateTimeArrayClass date_time_array = declare_class<DateTimeArray>(m, "DateTimeArray");

    register_sequence_functions(m);
    register_unit_functions(m);

    m.attr("DateTime") = date_time;
    register_date_time(date_time);
    construct_at_most_once(date_time);

    m.attr("TimeDelta") = time_delta;
    register_time_delta(time_delta);
    construct_at_most_once(time_delta);

    m.attr("DateTimeArray") = date_time_array;
    register_date_time_array(date_time_array);
    construct_at_most_once(date_time_array);
}

}  // namespace epochra::bindings

PYBIND11_MODULE(epochra, m) { epochra::bindings::register_epochra(m); }
