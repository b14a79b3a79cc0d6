/*
 * Puts the free functions of the bindings on a Python module: sequences and single dates through
 * one register function, TimeDelta makers for one unit each through the other. Integer arguments
 * arrive as StrictInt, so a float is refused before the core function runs. The two sequence
 * functions also hand the core raise_if_interrupted, a callback that Python callers never see in
 * the signature.
 */
#include "bindings/bindings.hpp"
#include "bindings/interrupts.hpp"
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

// A TimeDelta with one field set, from an integer count.
template <TimeDelta (*unit)(std::int32_t)>
TimeDelta of_unit(StrictInt count) {
    // The unit function is a template argument, so each instantiation is a plain function whose
    // address pybind11 can bind: of_unit<days> called with 3 returns days(3).
    return unit(count.value);
}

}  // namespace

// No keyword names are registered: every parameter is positional only.
void register_sequence_functions(py::module_& m) {
    // Long sequences answer Ctrl-C between chunks of instants.
    m.def(
        "linspace",
        [](DateTime start, DateTime end, StrictInt n) {
            // n is unwrapped only here, after the StrictInt caster has accepted it as a 32-bit
            // integer.
            return datetime_linspace(start, end, n.value, raise_if_interrupted);
        },
        LINSPACE_DOC);
    m.def(
        "arange",
        [](DateTime start, DateTime end, TimeDelta step) {
            return datetime_arange(start, end, step, raise_if_interrupted);
        },
        ARANGE_DOC);
    m.def("jd_to_datetime", &jd_to_datetime, "Convert a Julian Date to a DateTime object.");
    m.def("now", &now, "Get the current DateTime.");
}

void register_unit_functions(py::module_& m) {
    m.def("years", &of_unit<years>);
    m.def("months", &of_unit<months>);
    m.def("days", &of_unit<days>);
    m.def("hours", &of_unit<hours>);
    m.def("minutes", &of_unit<minutes>);
    m.def("seconds", &of_unit<seconds>);
    m.def("nanoseconds", &of_unit<nanoseconds>);
}

}  // namespace epochra::bindings
