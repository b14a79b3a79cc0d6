#ifndef EPOCHRA_TIME_QUASI_JULIAN_DATES_HPP
#define EPOCHRA_TIME_QUASI_JULIAN_DATES_HPP

// UTC as the "quasi Julian Date" of ERFA's dtf2d and d2dtf (and so of astropy's
// Time in UTC, and of sgp4's two-part dates when they come from astropy).
//
// jd1 is the Julian Date of 00:00 UTC of the day and jd2 the time into the
// day divided by the day's own length: 86401 s on a day that ends with a leap
// second, so 23:59:60.5 is jd2 = 86400.5 / 86401 and the next day starts at
// jd2 = 1.  epochra counts every UTC day as 86400 s instead; the two agree
// except on the leap-second days, where they differ by up to 1 s.  Those days
// are the leap-second table's: one given, or the compiled one.

#include "time/scale_readings.hpp"

namespace epochra {

// The quasi Julian Date of a UTC instant (up to 86401 s into a leap-second day).
void quasi_julian_date_of(const TimeTables& tables, const UtcReading& utc, double& jd1,
                          double& jd2);
void quasi_julian_date_of(const UtcReading& utc, double& jd1, double& jd2);

// The UTC instant, to the nearest nanosecond of its day's own length, of a
// quasi Julian Date jd1 + jd2 (summed exactly, apportioned in any way).
// False when a part is not finite or the sum lies beyond about 10^10 days.
bool utc_of_quasi_julian_date(const TimeTables& tables, double jd1, double jd2,
                              UtcReading& out);
bool utc_of_quasi_julian_date(double jd1, double jd2, UtcReading& out);

}  // namespace epochra

#endif  // EPOCHRA_TIME_QUASI_JULIAN_DATES_HPP
