#ifndef EPOCHRA_TIME_SETUP_PHASES_HPP
#define EPOCHRA_TIME_SETUP_PHASES_HPP

// DateTime::setup() in two halves around the products and sums of the
// nutation series, so that a batch of instants can run the series in vector
// lanes between the halves.  Run one after the other for one instant, with
// nutation_iau1980_series between them, they are setup().

#include <array>

#include "frames/fundamental_arguments.hpp"
#include "time/date_time.hpp"
#include "time/time_scales.hpp"

namespace epochra {

// What the second half needs from the first.
struct SetupBetweenHalves {
    FundamentalArguments arguments;    // for gast, the Moon's node
    FundamentalPhases<double> phases;  // input of the nutation series, and sin(Omega)
    DailyTablePosition daily;          // where polar motion is interpolated
};

// The steps of setup() up to the nutation series: normalises the calendar
// fields and computes the Julian Dates, the table offsets, the mean
// obliquity, gmst, the fundamental arguments and their sines and cosines,
// which the series needs; may throw as
// setup() does.
SetupBetweenHalves setup_before_series(DateTime& instant);

// The steps after the series: stores the nutation {delta psi, delta
// epsilon} it gave, computes gast from it, then polar motion.
void setup_after_series(DateTime& instant, const SetupBetweenHalves& between,
                        const std::array<double, 2>& nutation);

}  // namespace epochra

#endif  // EPOCHRA_TIME_SETUP_PHASES_HPP
