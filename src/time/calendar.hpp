#ifndef EPOCHRA_TIME_CALENDAR_HPP
#define EPOCHRA_TIME_CALENDAR_HPP

#include <cstdint>

#include "time/date_time.hpp"

namespace epochra {

// Carries the time-of-day fields upward: nanoseconds into seconds, seconds
// into minutes, minutes into hours, hours into days.  Nothing is borrowed and
// days are not folded into months.  Throws std::overflow_error naming the
// field when a carry would take it past the signed 32-bit range; the fields
// are then left as they were.
void normalise_carries(DateTime& d);

// UTC Julian Date of the calendar fields: the proleptic Gregorian calendar
// from 1 March of year -99 on.  The century correction truncates toward zero,
// so a century year before 0 that is not a multiple of 400 counts as a leap
// year, and its dates from 1 March to the next February lie a day later than
// in the proleptic Gregorian calendar.  Linear in the day and the time of
// day, and any month is first folded into 1 ... 12 with whole years carried,
// so unnormalised fields give the Julian Date of the instant they denote
// (the stored fields are not changed).  64-bit intermediates make every
// combination of 32-bit fields well defined.
double julian_date_utc(const DateTime& d);

// The time of day as the fraction of a day julian_date_utc adds to the
// date's part (its own value at 00:00 of the same date): the Julian Date is
// day_fraction_utc(...) + julian_date_utc(date at 00:00), to the bit, so a
// column of instants works the calendar out once per date.
inline double day_fraction_utc(std::int32_t hour, std::int32_t minute, std::int32_t second,
                               std::int32_t nanosecond) {
    double t = nanosecond / 1000000000.0 + second;
    t = t / 60 + minute;
    return (hour + t / 60) / 24;
}

// The instant the calendar fields denote, exactly, as the UTC day that holds
// it and the time into that day.  Worked out in integers from the same day
// count as julian_date_utc, but without its rounding: a double Julian Date
// near the present resolves only about 40 microseconds, so an instant just
// before midnight can round to midnight itself.  Fields below zero or past
// their range are folded with floor division: 2017-01-01 00:00:00 less 1 ns
// is day MJD 57753 at 86399999999999 ns.
struct UtcDay {
    std::int64_t mjd;                // Modified Julian Date of 00:00 UTC of the day
    std::int64_t nanosecond_of_day;  // 0 <= nanosecond_of_day < 86400 * 10^9
};

UtcDay exact_utc_day(const DateTime& d);

// The same for a time of day counted from 00:00 UTC of the day `mjd`, its
// fields folded as exact_utc_day folds them: exact_utc_day(d) is this of the
// day its year, month and day name, so instants that share those fields need
// the calendar worked out once.
UtcDay utc_day_at_time(std::int64_t mjd, std::int32_t hour, std::int32_t minute,
                       std::int32_t second, std::int32_t nanosecond);

inline constexpr double MJD_OFFSET = 2400000.5;  // JD - MJD, days

}  // namespace epochra

#endif  // EPOCHRA_TIME_CALENDAR_HPP
