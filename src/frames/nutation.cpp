/*
 * Evaluates the IAU 1980 nutation series in plain doubles; the shorter overload and the DateTime
 * member both end in the two-argument overload, which turns the fundamental arguments into phases
 * first.
 */
#include "frames/nutation.hpp"

#include <cmath>

#include "data/nutation_iau1980_series.hpp"
#include "frames/fundamental_arguments.hpp"
#include "time/date_time.hpp"

namespace epochra {

std::array<double, 2> nutation_iau1980(double t) { return nutation_iau1980(t, std::pow(t, 3)); }

std::array<double, 2> nutation_iau1980(double t, double t3) {
    return nutation_iau1980_series<double>(t, phases_of(fundamental_arguments(t, t3)));
}

std::array<double, 2> DateTime::delta_psi_delta_epsilon() const {
    return nutation_iau1980(centuries_tt);
}

}  // namespace epochra
