#include "time/quasi_julian_dates.hpp"

namespace epochra {

namespace {

std::int64_t floor_div(Nanoseconds n, std::int64_t d) {
    const Nanoseconds q = n / d;
    return static_cast<std::int64_t>((n % d != 0 && n < 0) ? q - 1 : q);
}

}  // namespace

void quasi_julian_date_of(const TimeTables& tables, const UtcReading& utc, double& jd1,
                          double& jd2) {
    jd1 = static_cast<double>(utc.mjd) + MJD_OFFSET;
    // Both below 2^53: exact doubles, and their quotient correctly rounded.
    jd2 = static_cast<double>(utc.nanosecond_of_day) /
          static_cast<double>(utc_day_length(tables, utc.mjd));
}

bool utc_of_quasi_julian_date(const TimeTables& tables, double jd1, double jd2,
                              UtcReading& out) {
    // The day does not depend on its length; the time into it does.
    Nanoseconds nominal = 0;
    if (!nanoseconds_of_julian_date(jd1, jd2, nominal)) return false;
    const std::int64_t day = floor_div(nominal, NANOSECONDS_PER_DAY);
    const std::int64_t length = utc_day_length(tables, day);
    if (length == NANOSECONDS_PER_DAY) {
        out = {day, static_cast<std::int64_t>(nominal - Nanoseconds{day} * NANOSECONDS_PER_DAY)};
        return true;
    }
    Nanoseconds scaled = 0;
    if (!nanoseconds_of_julian_date(jd1, jd2, length, scaled)) return false;
    const std::int64_t mjd = floor_div(scaled, length);
    // A time within half a nanosecond of the day's end rounds to the next midnight.
    out = {mjd, static_cast<std::int64_t>(scaled - Nanoseconds{mjd} * length)};
    return true;
}

void quasi_julian_date_of(const UtcReading& utc, double& jd1, double& jd2) {
    quasi_julian_date_of(compiled_time_tables(), utc, jd1, jd2);
}

bool utc_of_quasi_julian_date(double jd1, double jd2, UtcReading& out) {
    return utc_of_quasi_julian_date(compiled_time_tables(), jd1, jd2, out);
}

}  // namespace epochra
