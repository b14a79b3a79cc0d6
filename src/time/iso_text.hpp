#ifndef EPOCHRA_TIME_ISO_TEXT_HPP
#define EPOCHRA_TIME_ISO_TEXT_HPP

// ISO 8601 date and time text, read and written exactly in nanoseconds.
//
// Read: YYYY-MM-DD or YYYY-DDD (day of the year), optionally followed by `T`
// or a space and hh:mm:ss with 0 to 9 fraction digits after a `.`, then an
// optional `Z`.  A date alone is its 00:00.  The year has four digits.
// Seconds may read 60 only at 23:59 of a UTC day that ends with a leap second
// (in the leap-second table given, the compiled one by default); the reading
// then runs into the 86401st second of that day.  Anything else is refused
// with a short reason.

#include <cstddef>
#include <cstdint>
#include <string>

#include "time/scale_readings.hpp"

namespace epochra {

// The day and time of `text` (length bytes, not necessarily terminated).
// Returns nullptr on success, otherwise the reason ("month 13 out of range").
// `leap_seconds_allowed`: whether 23:59:60 is taken on a leap-second day
// (UTC); on other scales every day has 86400 s and 60 is refused.
const char* parse_iso_text(const TimeTables& tables, const char* text, std::size_t length,
                           bool leap_seconds_allowed, UtcReading& out);
const char* parse_iso_text(const char* text, std::size_t length, bool leap_seconds_allowed,
                           UtcReading& out);

// Days from MJD 0 to the given date of the proleptic Gregorian calendar.
std::int64_t mjd_of_date(std::int64_t year, int month, int day);

// YYYY-MM-DDThh:mm:ss.nnnnnnnnn for a reading (a second 60 when the time into
// the day is past 86400 s); years outside 0 .. 9999 get a sign or more digits.
std::string iso_text_of(const UtcReading& reading);

}  // namespace epochra

#endif  // EPOCHRA_TIME_ISO_TEXT_HPP
