#ifndef EPOCHRA_TIME_TWO_PART_DATES_HPP
#define EPOCHRA_TIME_TWO_PART_DATES_HPP

// An exact instant as a two-part Julian Date on one time scale: the day
// (a whole number plus one half) and the fraction of it, never summed into
// one double, which would resolve only about 40 microseconds.  The IAU 2006
// series take TT this way and the Earth rotation angle UT1.

#include "time/calendar.hpp"

namespace epochra {

struct TwoPartDate {
    double day;       // JD of 00:00 of the day on the scale
    double fraction;  // of that day
};

enum class TwoPartScale { utc, tai, tt, ut1 };

// The instant `utc` on `scale`.  `offset` is TAI - UTC (seconds, from the
// leap-second table) for "tai" and "tt", UT1 - UTC (seconds) for "ut1", and
// unused for "utc".  UTC, TAI and TT are formed in integer nanoseconds (TAI -
// UTC is a whole number of seconds, TT - TAI 32.184 s), so their fraction is
// the nearest double to the exact one; UT1 adds (UT1 - UTC) / 86400 to the
// fraction of the UTC day.
TwoPartDate two_part_date(const UtcDay& utc, TwoPartScale scale, double offset);

}  // namespace epochra

#endif  // EPOCHRA_TIME_TWO_PART_DATES_HPP
