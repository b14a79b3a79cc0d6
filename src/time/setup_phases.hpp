#ifndef EPOCHRA_TIME_SETUP_PHASES_HPP
#define EPOCHRA_TIME_SETUP_PHASES_HPP

// DateTime::setup() in two halves around the products and sums of the
// nutation series, so that a batch of instants can run the series in vector
// lanes between the halves.  Run one after the other for one instant, with
// nutation_iau1980_series between them, they are setup().

#include <array>
#include <cmath>

#include "frames/fundamental_arguments.hpp"
#include "time/date_time.hpp"
#include "time/earth_rotation.hpp"
#include "time/time_scales.hpp"

namespace epochra {

// The steps of setup() between the centuries of TT and the nutation series,
// which the column loops run too: T^3, raised once for the obliquity and the
// fundamental arguments, the mean obliquity, the arguments and their sines
// and cosines.
struct SeriesInputs {
    double centuries_tt_cubed;  // std::pow(centuries_tt, 3)
    double mean_obliquity;
    FundamentalArguments arguments;
    FundamentalPhases<double> phases;
};

inline SeriesInputs series_inputs(double centuries_tt) {
    SeriesInputs s;
    s.centuries_tt_cubed = std::pow(centuries_tt, 3);
    s.mean_obliquity = mean_obliquity_iau1976(centuries_tt, s.centuries_tt_cubed);
    s.arguments = fundamental_arguments(centuries_tt, s.centuries_tt_cubed);
    s.phases = phases_of(s.arguments);
    return s;
}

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
