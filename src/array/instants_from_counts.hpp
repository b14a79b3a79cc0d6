#ifndef EPOCHRA_ARRAY_INSTANTS_FROM_COUNTS_HPP
#define EPOCHRA_ARRAY_INSTANTS_FROM_COUNTS_HPP

// Calendar columns made from counts of nanoseconds since 00:00 UTC of MJD 0
// (days of 86400 s), exactly: one instant at a time, or an evenly spaced
// sequence whose every element is worked out in integers.  The calendar
// fields hold the years 0 .. 2^31 - 1.

#include <cstddef>
#include <cstdint>

#include "array/instant_columns.hpp"
#include "time/exact_instants.hpp"
#include "util/chunks.hpp"

namespace epochra {

// Counts of nanoseconds beyond this size lie far outside the years 0 ..
// 2^31 - 1 (about 2^86 ns from MJD 0) and are refused before they are turned
// into days, whose count must fit 64 bits.
inline const Nanoseconds FARTHEST = Nanoseconds{1} << 100;

inline bool within_reach(Nanoseconds count) { return count < FARTHEST && count > -FARTHEST; }

// Why an instant is refused as calendar fields.
inline constexpr const char* YEAR_RANGE_TEXT = "the year lies outside 0 .. 2147483647";

// The civil date of the day before, kept: instants mostly follow one another
// within a day, and the date of a day costs more than the time within it.
struct LastDay {
    bool valid = false;
    std::int64_t mjd = 0;
    CivilDate date{};

    const CivilDate& of(std::int64_t day) {
        if (!valid || day != mjd) {
            valid = true;
            mjd = day;
            date = civil_date_of(day);
        }
        return date;
    }
};

// Stores the instant `count` into row i, normalised; false, leaving the row
// as it was, when its year lies outside 0 .. 2^31 - 1.
bool store_count(CalendarColumns& columns, std::size_t i, Nanoseconds count, LastDay& last);

// The nanosecond nearest to the Julian Date jd1 + jd2 (days of 86400 s from
// MJD 0), as nanoseconds_of_julian_date; when it is not a finite date within
// 10^10 days of its epoch, throws ColumnFault (value) naming index i of
// "jd1" (when jd1 is the part at fault) or "jd2".
Nanoseconds count_of_julian_date(double jd1, double jd2, std::size_t i);

// n instants from `first` to `last`, both included: element k at first + k *
// (last - first) / (n - 1), rounded to the nearest nanosecond (a half
// upwards), so the spacing is exact and every element lies between the two.
// Throws ColumnFault (value) for a negative n ("n: must not be negative, got
// -1") and for a count over a span whose products would not fit 127 bits
// ("n: too many instants over so long a span"); first and last must be
// instants of the calendar fields.
void fill_linspace(Nanoseconds first, Nanoseconds last, std::int64_t n, CalendarColumns& out,
                   const BetweenChunks& between);

// first, first + step, ... towards `last`, `last` excluded: as numpy.arange,
// ceil((last - first) / step) elements, none when the step leads away from
// `last`.  A step must not be zero.  Throws ColumnFault (value) when more
// than 2^40 instants would be made ("step: the sequence would hold more than
// 2^40 instants").
void fill_arange(Nanoseconds first, Nanoseconds last, Nanoseconds step, CalendarColumns& out,
                 const BetweenChunks& between);

}  // namespace epochra

#endif  // EPOCHRA_ARRAY_INSTANTS_FROM_COUNTS_HPP
