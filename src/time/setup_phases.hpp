#ifndef EPOCHRA_TIME_SETUP_PHASES_HPP
#define EPOCHRA_TIME_SETUP_PHASES_HPP

// DateTime::setup() in two halves around the products and sums of the
// nutation series, so that a batch of instants can run the series in vector
// lanes between the halves.  Run one after the other for one instant, with
// the series of frames/nutation.hpp between them, they are setup().

#include <array>

#include "frames/nutation.hpp"
#include "time/date_time.hpp"
#include "time/time_scales.hpp"

namespace epochra {

// What the second half needs from the first.
struct SetupBetweenHalves {
    double centuries_tt_cubed;         // std::pow(centuries_tt, 3)
    FundamentalSinesCosines phases;    // input of the nutation series
    DailyTablePosition daily;          // where polar motion is interpolated
};

// The steps of setup() up to the nutation series: normalises the calendar
// fields and computes the Julian Dates, the table offsets, the mean
// obliquity, gmst and the sines and cosines the series needs; may throw as
// setup() does.
SetupBetweenHalves setup_before_series(DateTime& instant);

// The steps after the series: stores the nutation {delta psi, delta
// epsilon} it gave, computes gast from it, then polar motion.
void setup_after_series(DateTime& instant, const SetupBetweenHalves& between,
                        const std::array<double, 2>& nutation);

}  // namespace epochra

#endif  // EPOCHRA_TIME_SETUP_PHASES_HPP
