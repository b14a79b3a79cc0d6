#ifndef EPOCHRA_BINDINGS_NUMPY_TIME_SCALES_HPP
#define EPOCHRA_BINDINGS_NUMPY_TIME_SCALES_HPP

// The time scales of Instants beyond UTC's calendar fields (time_scales.cpp),
// as the constructors and readers of the other files reach them.

#include <memory>
#include <string>

#include <pybind11/pybind11.h>

#include "bindings_numpy/instants.hpp"
#include "bindings_numpy/instants_caster.hpp"
#include "time/scale_readings.hpp"

namespace epochra::numpy_bindings {

namespace py = pybind11;

// The scale named by the argument `scale`, or ValueError.
TimeScale scale_argument(const std::string& name);

// Whether leap=... asks for ERFA's quasi Julian Date (leap="erfa", scale
// "utc"); None does not; anything else raises ValueError.
bool erfa_leap_argument(const py::object& leap, TimeScale scale);

// Instants whose calendar fields are readings on `scale`, as UTC instants
// (the same object for UTC), through the leap seconds of `tables`, the
// tables the instants are to carry; `name` is the argument named in errors.
std::unique_ptr<Instants> read_on_scale(std::unique_ptr<Instants> readings, TimeScale scale,
                                        const char* name, const TimeTables& tables);

// UTC instants from ERFA's quasi Julian Dates (a leap-second day of 86401 s),
// whose leap-second days are those of `tables`.
std::unique_ptr<Instants> from_erfa_quasi_jd(py::handle jd1, py::handle jd2,
                                             const TimeTables& tables);

// The readers of read_instants.cpp, on any scale, through the leap seconds
// of the instants' own tables.
py::tuple two_part_jd_on_scale(Instants& self, TimeScale scale, bool erfa_leap);
py::array datetime64_on_scale(Instants& self, TimeScale scale);
py::array isoformat_on_scale(Instants& self, TimeScale scale);

}  // namespace epochra::numpy_bindings

#endif  // EPOCHRA_BINDINGS_NUMPY_TIME_SCALES_HPP
