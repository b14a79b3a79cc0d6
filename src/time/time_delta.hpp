#ifndef EPOCHRA_TIME_TIME_DELTA_HPP
#define EPOCHRA_TIME_TIME_DELTA_HPP

#include <cstdint>

namespace epochra {

// A calendar-and-clock offset: seven independent signed counts, never
// normalised (90 minutes stay 90 minutes, 12 months are not a year).  The
// fields pair one to one, in order, with the calendar fields of DateTime.
struct TimeDelta {
    std::int32_t years;
    std::int32_t months;
    std::int32_t days;
    std::int32_t hours;
    std::int32_t minutes;
    std::int32_t seconds;
    std::int32_t nanoseconds;

    TimeDelta(std::int32_t years = 0, std::int32_t months = 0, std::int32_t days = 0,
              std::int32_t hours = 0, std::int32_t minutes = 0, std::int32_t seconds = 0,
              std::int32_t nanoseconds = 0);

    // The duration in seconds, with a year of 365.25 days and a month of 31
    // days; the seven terms are added from years down to nanoseconds.
    double total_seconds() const;
};

// A TimeDelta with one field set and the others 0.
TimeDelta years(std::int32_t count);
TimeDelta months(std::int32_t count);
TimeDelta days(std::int32_t count);
TimeDelta hours(std::int32_t count);
TimeDelta minutes(std::int32_t count);
TimeDelta seconds(std::int32_t count);
TimeDelta nanoseconds(std::int32_t count);

}  // namespace epochra

#endif  // EPOCHRA_TIME_TIME_DELTA_HPP
