#include "time/time_delta.hpp"

namespace epochra {

TimeDelta::TimeDelta(std::int32_t years, std::int32_t months, std::int32_t days, std::int32_t hours,
                     std::int32_t minutes, std::int32_t seconds, std::int32_t nanoseconds)
    : years(years),
      months(months),
      days(days),
      hours(hours),
      minutes(minutes),
      seconds(seconds),
      nanoseconds(nanoseconds) {}

double TimeDelta::total_seconds() const {
    // Added from years down to nanoseconds.  Every term is exact in double
    // precision before it is added: the products stay far below 2^53.
    double total = (((years * 365.25) * 24.0) * 60.0) * 60.0;  // a year is 365.25 days
    total += months * 2678400.0;                               // a month is 31 days
    total += days * 86400.0;
    total += hours * 3600.0;
    total += minutes * 60.0;
    total += seconds;
    total += nanoseconds / 1000000000.0;
    return total;
}

TimeDelta years(std::int32_t count) { return TimeDelta(count, 0, 0, 0, 0, 0, 0); }
TimeDelta months(std::int32_t count) { return TimeDelta(0, count, 0, 0, 0, 0, 0); }
TimeDelta days(std::int32_t count) { return TimeDelta(0, 0, count, 0, 0, 0, 0); }
TimeDelta hours(std::int32_t count) { return TimeDelta(0, 0, 0, count, 0, 0, 0); }
TimeDelta minutes(std::int32_t count) { return TimeDelta(0, 0, 0, 0, count, 0, 0); }
TimeDelta seconds(std::int32_t count) { return TimeDelta(0, 0, 0, 0, 0, count, 0); }
TimeDelta nanoseconds(std::int32_t count) { return TimeDelta(0, 0, 0, 0, 0, 0, count); }

}  // namespace epochra
