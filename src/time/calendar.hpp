#ifndef EPOCHRA_TIME_CALENDAR_HPP
#define EPOCHRA_TIME_CALENDAR_HPP

#include "time/date_time.hpp"

namespace epochra {

// Carries the time-of-day fields upward: nanoseconds into seconds, seconds
// into minutes, minutes into hours, hours into days.  Nothing is borrowed and
// days are not folded into months.  Throws std::overflow_error naming the
// field when a carry would take it past the signed 32-bit range; the fields
// are then left as they were.
void normalise_carries(DateTime& d);

// UTC Julian Date of the calendar fields (proleptic Gregorian calendar for
// every date).  Linear in the day and the time of day, so unnormalised fields
// give the Julian Date of the instant they denote.  64-bit intermediates make
// every combination of 32-bit fields well defined.
double julian_date_utc(const DateTime& d);

inline constexpr double MJD_OFFSET = 2400000.5;  // JD - MJD, days

}  // namespace epochra

#endif  // EPOCHRA_TIME_CALENDAR_HPP
