#ifndef EPOCHRA_TIME_SEQUENCES_HPP
#define EPOCHRA_TIME_SEQUENCES_HPP

// Instants made from something other than calendar fields: a Julian Date, the
// system clock, or an evenly spaced run of UTC Julian Dates.

#include <cstdint>

#include "array/date_time_array.hpp"
#include "time/date_time.hpp"
#include "time/time_delta.hpp"
#include "util/chunks.hpp"

namespace epochra {

// Calendar fields from a UTC Julian Date (Gregorian calendar from 1582-10-15,
// Julian before), truncated to the nanosecond, never rounded.  A double
// Julian Date near the present resolves only about 40 microseconds.  Throws
// std::domain_error when the date is not finite or its day number or
// intermediates do not fit 32-bit integers.
DateTime jd_to_datetime(double jd);

// The current instant in UTC from the system's real-time clock, to the
// clock's resolution (nanoseconds), whatever the local time zone.
DateTime now();

// between_chunks (util/chunks.hpp) is called between chunks of CHUNK_INSTANTS
// instants while a sequence is made, so that a caller can abandon a long one
// (the Python binding checks for Ctrl-C there).  Whatever it throws leaves the
// function, and the instants made so far are freed.

// start, start + step, ... while before end (end excluded), spaced uniformly
// in UTC Julian Date; months and years of the step count 31 and 365.25 days.
// Throws std::length_error("vector::reserve") when the count is negative
// (the step leads away from end, is zero, or the quotient is not a number).
DateTimeArray datetime_arange(DateTime start, DateTime end, TimeDelta step,
                              const BetweenChunks& between_chunks = {});

// n instants from start to end, both included, spaced uniformly in UTC
// Julian Date.  n = 1 gives a copy of start; n < 0 throws
// std::length_error("vector::reserve").
DateTimeArray datetime_linspace(DateTime start, DateTime end, std::int32_t n,
                                const BetweenChunks& between_chunks = {});

}  // namespace epochra

#endif  // EPOCHRA_TIME_SEQUENCES_HPP
