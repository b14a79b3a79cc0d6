#ifndef EPOCHRA_ARRAY_INSTANT_READINGS_HPP
#define EPOCHRA_ARRAY_INSTANT_READINGS_HPP

// What instants held as calendar columns read out, a column at a time, exact
// in integer nanoseconds of the UTC day: two-part Julian Dates, datetime64
// counts, ISO 8601 text and the status of their Earth-orientation values,
// with the counts the Earth-orientation warnings report.
// Each loop runs in chunks (util/chunks.hpp) and calls `between` between them.

#include <cstddef>
#include <cstdint>
#include <string>

#include "array/date_time_array.hpp"
#include "array/instant_columns.hpp"
#include "time/time_tables.hpp"
#include "time/two_part_dates.hpp"
#include "util/chunks.hpp"

namespace epochra {

// day[i] + fraction[i]: instant i as a two-part Julian Date on `scale`
// (time/two_part_dates.hpp); `offset` is the column of TAI - UTC (scales
// "tai", "tt") or UT1 - UTC (scale "ut1"), in seconds, null for "utc".
void fill_two_part_dates(const CalendarColumns& fields, TwoPartScale scale, const double* offset,
                         double* day, double* fraction, const BetweenChunks& between);

// Nanoseconds since 1970-01-01T00:00 UTC in days of 86400 s, numpy's
// datetime64[ns] count.  An instant beyond its 64-bit range (years 1678 ..
// 2262; the most negative count is numpy's NaT) throws ColumnFault
// (overflow) naming "instants" and its index; counts before it are written.
void fill_unix_nanoseconds(const CalendarColumns& fields, std::int64_t* count,
                           const BetweenChunks& between);

// Instant i as YYYY-MM-DDThh:mm:ss.nnnnnnnnn, always nine digits of the
// second, with the time of day as the fields give it.
std::string calendar_iso_text(const CalendarColumns& fields, std::size_t i);

// Every instant's text as rows of `width` bytes (the longest text, at least
// one), each padded with NUL bytes: numpy's fixed-width string layout.
struct FixedWidthTexts {
    std::size_t width = 1;
    std::string bytes;
};
FixedWidthTexts calendar_iso_texts(const CalendarColumns& fields, const BetweenChunks& between);

// status[i]: eop_status_of (time/eop_status.hpp) for instant i in `tables`.
void fill_eop_statuses(const CalendarColumns& fields, const TimeTables& tables,
                       std::uint8_t* status, const BetweenChunks& between);

// The instants at index[0 .. n), in that order; an index outside the
// columns throws ColumnFault (index) "index K is out of range for N instants".
CalendarColumns gathered_columns(const CalendarColumns& from, const std::int64_t* index,
                                 std::size_t n, const BetweenChunks& between);

// out[i] = (a[i] relation b[i]), comparing the exact instants; a side of one
// instant is compared with every instant of the other (n = the larger size).
enum class Relation { equal, not_equal, less, less_equal, greater, greater_equal };
void fill_comparison(const CalendarColumns& a, const CalendarColumns& b, Relation relation,
                     bool* out, const BetweenChunks& between);

// The instants as DateTime values, every derived quantity computed (setup()
// in vector lanes), for an epochra.DateTimeArray.
DateTimeArray::Elements date_times_of(const CalendarColumns& fields, const BetweenChunks& between);

// How many instants lie outside the daily table of `tables` (EOP_OUTSIDE).
std::size_t count_outside_eop_table(const CalendarColumns& fields, const TimeTables& tables,
                                    const BetweenChunks& between);

// How many instants lie after `after` and not after `up_to`.
std::size_t count_after_up_to(const CalendarColumns& fields, const UtcDay& after,
                              const UtcDay& up_to, const BetweenChunks& between);

}  // namespace epochra

#endif  // EPOCHRA_ARRAY_INSTANT_READINGS_HPP
