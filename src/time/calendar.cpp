#include "time/calendar.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "util/floor_division.hpp"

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

namespace {

// The whole days of the Julian Date formula up to the month: JD of 00:00 UTC
// on day 0 of the month is days_to_month + 1720996.5.  January and February
// count as months 13 and 14 of the year before, so that the leap day falls at
// the end of the counted year.
struct DaysToMonth {
    double years;          // floor(365.25 y)
    double months;         // floor(30.6001 (m + 1))
    std::int64_t century;  // Gregorian correction, y / 400 - y / 100
};

// floor(30.6001 (m + 1)) for the counted months m = 3 ... 14, whose products
// lie at least 0.0004 from the whole number below them.
constexpr std::int32_t DAYS_TO_COUNTED_MONTH[12] = {122, 153, 183, 214, 244, 275,
                                                    306, 336, 367, 397, 428, 459};

DaysToMonth days_to_month(const DateTime& d) {
    if (d.month >= 1 && d.month <= 12 && d.year >= 1) {
        // A month in its range of a year from 1 on, the common case, in
        // whole numbers alone: y >= 0 below, so floor(365.25 y) is
        // (1461 y) / 4, and 365.25 y is exact in a double.  The same numbers
        // as the general case, without its floors of doubles.
        std::int64_t y = d.year;
        std::int64_t m = d.month;
        if (m <= 2) {
            y = y - 1;
            m = m + 12;
        }
        return {static_cast<double>(1461 * y / 4),
                static_cast<double>(DAYS_TO_COUNTED_MONTH[m - 3]), y / 400 - y / 100};
    }
    // floor(30.6001 (m + 1)) counts the days before month m only for m in
    // 3 ... 14, so the month is first folded into 1 ... 12 and whole years
    // carried into the year: month 15 of 2020 is March 2021, month -10 is
    // February of the year before.  For months -9 ... 14 this gives the
    // same y and m as the shift below alone did.  In 64 bits, year + carry
    // and every product below are exact for any pair of 32-bit fields.
    const std::int64_t carried_years = floor_div<std::int64_t>(std::int64_t{d.month} - 1, 12);
    std::int64_t y = std::int64_t{d.year} + carried_years;
    std::int64_t m = std::int64_t{d.month} - 12 * carried_years;
    if (m <= 2) {
        y = y - 1;
        m = m + 12;
    }
    // Century years are not leap years unless divisible by 400.  The integer
    // divisions truncate toward zero, so before year 0 every century year
    // that is not a multiple of 400 counts as a leap year.
    return {std::floor(365.25 * static_cast<double>(y)),
            std::floor(30.6001 * static_cast<double>(m + 1)), y / 400 - y / 100};
}

constexpr std::int64_t NS_PER_SECOND = 1000000000;
constexpr std::int64_t SECONDS_PER_DAY = 86400;
constexpr std::int64_t JD_TO_MJD_DAYS = 679004;  // 2400000.5 - 1720996.5

}  // namespace

double julian_date_utc(const DateTime& d) {
    const DaysToMonth counted = days_to_month(d);
    const double base = ((counted.months + counted.years) + static_cast<double>(counted.century)) +
                        1720996.5;

    return day_fraction_utc(d.hour, d.minute, d.second, d.nanosecond) + (d.day + base);
}

UtcDay exact_utc_day(const DateTime& d) {
    // Both floors are whole numbers far below 2^53, so they convert exactly.
    const DaysToMonth counted = days_to_month(d);
    const std::int64_t day_of_formula = static_cast<std::int64_t>(counted.months) +
                                        static_cast<std::int64_t>(counted.years) + counted.century +
                                        d.day - JD_TO_MJD_DAYS;
    return utc_day_at_time(day_of_formula, d.hour, d.minute, d.second, d.nanosecond);
}

UtcDay utc_day_at_time(std::int64_t mjd, std::int32_t hour, std::int32_t minute,
                       std::int32_t second, std::int32_t nanosecond) {
    // Seconds since 00:00 of that day; at most a few 10^12 in magnitude for
    // 32-bit fields, and the nanoseconds add or borrow whole seconds first.
    const std::int64_t whole_seconds = floor_div<std::int64_t>(nanosecond, NS_PER_SECOND);
    const std::int64_t ns = nanosecond - whole_seconds * NS_PER_SECOND;
    const std::int64_t seconds =
        std::int64_t{hour} * 3600 + std::int64_t{minute} * 60 + second + whole_seconds;
    const std::int64_t days = floor_div<std::int64_t>(seconds, SECONDS_PER_DAY);
    const std::int64_t second_of_day = seconds - days * SECONDS_PER_DAY;
    return {mjd + days, second_of_day * NS_PER_SECOND + ns};
}

}  // namespace epochra
