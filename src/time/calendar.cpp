#include "time/calendar.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace epochra {

namespace {

constexpr std::int64_t INT32_TOP = std::numeric_limits<std::int32_t>::max();

// Field value and carry to the next field up, for a field holding `limit`
// units (60 seconds, 60 minutes, 24 hours, 1e9 nanoseconds).
struct Carry {
    std::int32_t remainder;
    std::int64_t carry;
};

Carry split(std::int32_t value, std::int32_t limit) {
    if (value < limit) return {value, 0};
    return {value % limit, value / limit};
}

void check_fits(std::int64_t sum, const char* field) {
    if (sum > INT32_TOP) {
        throw std::overflow_error(std::string("DateTime field '") + field +
                                  "' leaves the signed 32-bit range when the carry of "
                                  "the field below is added");
    }
}

}  // namespace

void normalise_carries(DateTime& d) {
    const Carry ns = split(d.nanosecond, 1000000000);
    const std::int64_t second = d.second + ns.carry;
    check_fits(second, "second");
    const Carry s = split(static_cast<std::int32_t>(second), 60);
    const std::int64_t minute = d.minute + s.carry;
    check_fits(minute, "minute");
    const Carry mi = split(static_cast<std::int32_t>(minute), 60);
    const std::int64_t hour = d.hour + mi.carry;
    check_fits(hour, "hour");
    const Carry h = split(static_cast<std::int32_t>(hour), 24);
    const std::int64_t day = d.day + h.carry;
    check_fits(day, "day");

    // Only now, with every carry known to fit, are the fields changed.
    d.nanosecond = ns.remainder;
    d.second = s.remainder;
    d.minute = mi.remainder;
    d.hour = h.remainder;
    d.day = static_cast<std::int32_t>(day);
}

double julian_date_utc(const DateTime& d) {
    // January and February count as months 13 and 14 of the year before, so
    // that the leap day falls at the end of the counted year.
    std::int64_t y = d.year;
    std::int64_t m = d.month;
    if (d.month <= 2) {
        y = y - 1;
        m = m + 12;
    }
    const double a = std::floor(365.25 * static_cast<double>(y));
    const double b = std::floor(30.6001 * static_cast<double>(m + 1));
    // Gregorian correction: century years are not leap years unless divisible by 400.
    const std::int64_t c = y / 400 - y / 100;
    const double base = ((b + a) + static_cast<double>(c)) + 1720996.5;

    double t = d.nanosecond / 1000000000.0 + d.second;
    t = t / 60 + d.minute;
    t = (d.hour + t / 60) / 24;
    return t + (d.day + base);
}

}  // namespace epochra
