#ifndef EPOCHRA_TIME_EXACT_INSTANTS_HPP
#define EPOCHRA_TIME_EXACT_INSTANTS_HPP

// Instants as whole nanoseconds, exactly: a count of nanoseconds since
// 00:00 UTC of MJD 0 (1858-11-17), the calendar fields of such a count, and
// the count of a Julian Date given in two parts.  UTC days are taken as 86400
// seconds long, as the calendar fields count them.

#include <cstdint>

#include "time/calendar.hpp"
#include "util/int128.hpp"

namespace epochra {

using Nanoseconds = Int128;  // wide enough for any instant of 32-bit fields

inline constexpr std::int64_t NANOSECONDS_PER_DAY = 86400LL * 1000000000LL;

// Days between MJD 0 and 1970-01-01, the epoch of numpy's datetime64.
inline constexpr std::int64_t MJD_OF_UNIX_EPOCH = 40587;

inline Nanoseconds nanoseconds_of(const UtcDay& day) {
    return static_cast<Nanoseconds>(day.mjd) * NANOSECONDS_PER_DAY + day.nanosecond_of_day;
}

UtcDay utc_day_of(Nanoseconds count);

// Year, month (1-12) and day of the month of the UTC day with Modified Julian
// Date mjd, in the calendar the calendar fields are counted in (proleptic
// Gregorian from year 0 on): exact_utc_day of the result gives mjd back.
struct CivilDate {
    std::int64_t year;
    std::int32_t month;
    std::int32_t day;
};
CivilDate civil_date_of(std::int64_t mjd);

// Normalised calendar fields of an instant; false when its year does not fit
// 32 bits (or lies before year 0, where the day count of the fields is not
// the Gregorian one).
struct Fields {
    std::int32_t year, month, day, hour, minute, second, nanosecond;
};
bool fields_of(const UtcDay& instant, Fields& out);
// The same, given civil_date_of(instant.mjd), for a caller that keeps the
// date of the day while its instants follow one another.
bool fields_of(const UtcDay& instant, const CivilDate& date, Fields& out);

// The nanosecond nearest to the UTC Julian Date jd1 + jd2, summed exactly (a
// half nanosecond rounds to the later one).  False when a part is not finite
// or the sum lies beyond about 10^10 days.
bool nanoseconds_of_julian_date(double jd1, double jd2, Nanoseconds& out);
// The same with days of `day_length` nanoseconds (an even number): the
// count of such days and nanoseconds from MJD 0 to jd1 + jd2.
bool nanoseconds_of_julian_date(double jd1, double jd2, std::int64_t day_length,
                                Nanoseconds& out);

}  // namespace epochra

#endif  // EPOCHRA_TIME_EXACT_INSTANTS_HPP
