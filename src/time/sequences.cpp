#include "time/sequences.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "time/batched_setup.hpp"

namespace epochra {

namespace {

constexpr double INT32_LOW = std::numeric_limits<std::int32_t>::min();
constexpr double INT32_HIGH = std::numeric_limits<std::int32_t>::max();

std::string describe(double jd) {
    std::ostringstream text;
    text << std::setprecision(17) << jd;
    return text.str();
}

// A whole-number intermediate of the calendar inversion, which must fit 32 bits.
std::int32_t whole(double value, const char* what, double jd) {
    if (!(value >= INT32_LOW && value <= INT32_HIGH)) {
        throw std::domain_error(std::string("jd_to_datetime: the ") + what + " of Julian Date " +
                                describe(jd) + " does not fit a 32-bit integer");
    }
    return static_cast<std::int32_t>(value);
}

// Reserves room for count instants; a negative count has no room.
DateTimeArray::Elements room_for(std::int64_t count) {
    if (count < 0) throw std::length_error("vector::reserve");
    DateTimeArray::Elements elements;
    // The allocator puts a large block on huge pages (util/kept_blocks.hpp).
    elements.reserve(static_cast<std::size_t>(count));
    return elements;
}

// A UTC Julian Date split at the civil midnight before it: the day number
// z = floor(jd + 0.5), the Julian Day Number of the calendar day holding it,
// and the fraction of that day since midnight.  Both come from one split of
// jd, so a fraction that rounds up to a whole day moves the day with it:
// near JD 0, where doubles resolve far below a nanosecond, jd + 0.5 alone
// could round to the next day while the time of day still reads 23:59:59.
struct CivilDay {
    std::int32_t day_number;
    double fraction;  // 0 <= fraction < 1, exact
};

CivilDay civil_day_of(double jd) {
    if (!std::isfinite(jd)) {
        throw std::domain_error("jd_to_datetime: the Julian Date " + describe(jd) +
                                " is not finite");
    }
    // jd - floor(jd) + 0.5 lies in [0.5, 1.5], where its remainder after
    // whole days is itself or itself less 1, both exact.
    const double whole_days = std::floor(jd);
    double fraction = jd - whole_days + 0.5;
    double day_number = whole_days;
    if (fraction >= 1.0) {
        fraction -= 1.0;
        day_number += 1.0;
    }
    return {whole(day_number, "day number", jd), fraction};
}

// What the calendar date of an instant takes from its day number alone.
// The instants of a sequence mostly share their day with the one before, so a
// sequence works this out once per day.
struct DateOfDayNumber {
    std::int32_t day_number;
    double day_of_month;  // a whole number
    std::int32_t month;
    double year;  // checked against 32 bits after the day, as the fields are made
};

// Calendar date: Meeus, Astronomical Algorithms (1998), ch. 7.  jd is the
// instant's Julian Date, named in the errors.
DateOfDayNumber date_of_day_number(std::int32_t z, double jd) {
    std::int64_t b;
    if (z > 2299160) {  // Gregorian calendar from 1582-10-15
        const std::int32_t alpha =
            whole(std::floor((z - 1867216.25) / 36524.25), "century count", jd);
        b = std::int64_t{z} + alpha - alpha / 4 + 1525;
    } else {
        b = std::int64_t{z} + 1524;
    }
    const std::int32_t b32 = whole(static_cast<double>(b), "shifted day number", jd);
    const std::int32_t c = whole(std::floor((b32 - 122.1) / 365.25), "year count", jd);
    const std::int32_t d = whole(b32 - std::floor(365.25 * c), "day of the year", jd);
    const std::int32_t e = whole(std::floor(d / 30.6001), "month count", jd);
    const std::int32_t month = e - 1 - 12 * (e / 14);
    return {z, d - std::floor(30.6001 * e), month,
            static_cast<double>(c) - 4715 - (month + 7) / 10};
}

// The calendar fields of a UTC Julian Date, as jd_to_datetime gives them,
// not yet set up; date is that of the civil day `civil` of the instant.
DateTime calendar_fields_on(const DateOfDayNumber& date, const CivilDay& civil, double jd) {
    // The day of the month is the whole one of the day number: the fraction
    // of the day is below 1, so adding it and truncating would change
    // nothing, except where the sum rounds up to the next day.
    const std::int32_t day = whole(date.day_of_month, "day", jd);
    const std::int32_t year = whole(date.year, "year", jd);

    // Time of day from the fraction of the day counted from midnight,
    // truncated at each step.
    double s = civil.fraction * 86400.0;
    const double hour = std::floor(s / 3600.0);
    s = s - hour * 3600;
    const double minute = std::floor(s / 60.0);
    s = s - minute * 60;
    const double second = std::trunc(s);
    const double nanosecond = std::trunc((s - second) * 1000000000.0);
    return DateTime(DateTime::FieldsOnly{}, year, date.month, day, static_cast<std::int32_t>(hour),
                    static_cast<std::int32_t>(minute), static_cast<std::int32_t>(second),
                    static_cast<std::int32_t>(nanosecond));
}

DateTime calendar_fields_of(double jd) {
    const CivilDay civil = civil_day_of(jd);
    return calendar_fields_on(date_of_day_number(civil.day_number, jd), civil, jd);
}

// Element k at Julian Date k * step + first, never accumulated from the
// previous element, so rounding does not build up along the sequence.
DateTimeArray evenly_spaced(double first_jd, double step_days, std::int64_t count,
                            const BetweenChunks& between_chunks) {
    DateTimeArray::Elements elements = room_for(count);
    const NutationLanesKernel kernel = nutation_lanes_kernel();
    DateOfDayNumber date{};  // of the element before
    constexpr auto CHUNK = static_cast<std::int64_t>(CHUNK_INSTANTS);
    for (std::int64_t chunk = 0; chunk < count; chunk += CHUNK) {
        if (chunk != 0 && between_chunks) between_chunks();
        const std::int64_t chunk_end = std::min(count, chunk + CHUNK);
        // NUTATION_LANES instants at a time: their calendar fields, then
        // setup() of all of them with the nutation series in vector lanes.
        // The fields of a Julian Date are already normalised (no carry can
        // overflow in setup), so the first bad Julian Date throws, as it
        // would one instant at a time.
        for (std::int64_t k = chunk; k < chunk_end; k += NUTATION_LANES) {
            const std::int64_t group_end = std::min(chunk_end, k + NUTATION_LANES);
            for (std::int64_t j = k; j < group_end; ++j) {
                const double jd = static_cast<double>(j) * step_days + first_jd;
                const CivilDay civil = civil_day_of(jd);
                if (j == 0 || civil.day_number != date.day_number) {
                    date = date_of_day_number(civil.day_number, jd);
                }
                elements.push_back(calendar_fields_on(date, civil, jd));
            }
            setup_in_lanes(elements.data() + k, static_cast<std::size_t>(group_end - k), kernel);
        }
    }
    return DateTimeArray(std::move(elements));
}

}  // namespace

DateTime jd_to_datetime(double jd) {
    DateTime instant = calendar_fields_of(jd);
    instant.setup();
    return instant;
}

DateTime now() {
    const std::int64_t count = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count();
    // Floor division keeps the nanosecond in 0 .. 999999999 for any clock reading.
    std::int64_t whole_seconds = count / 1000000000;
    std::int64_t nanosecond = count % 1000000000;
    if (nanosecond < 0) {
        nanosecond += 1000000000;
        whole_seconds -= 1;
    }
    const std::time_t seconds_since_epoch = static_cast<std::time_t>(whole_seconds);
    std::tm utc{};
#if defined(_WIN32)
    gmtime_s(&utc, &seconds_since_epoch);  // the C runtime's, arguments swapped
#else
    gmtime_r(&seconds_since_epoch, &utc);
#endif
    return DateTime(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min,
                    utc.tm_sec, static_cast<std::int32_t>(nanosecond));
}

DateTimeArray datetime_arange(DateTime start, DateTime end, TimeDelta step,
                              const BetweenChunks& between_chunks) {
    const double step_days = step.total_seconds() / 86400.0;
    const double quotient = (end.jd_utc - start.jd_utc) / step_days;
    // A quotient that is not a number, infinite or beyond 32 bits counts as
    // negative and is refused when the room is reserved.
    const std::int64_t count = (quotient > -1.0 - INT32_HIGH && quotient < INT32_HIGH + 1.0)
                                   ? static_cast<std::int64_t>(std::trunc(quotient))
                                   : -1;
    return evenly_spaced(start.jd_utc, step_days, count, between_chunks);
}

DateTimeArray datetime_linspace(DateTime start, DateTime end, std::int32_t n,
                                const BetweenChunks& between_chunks) {
    if (n == 1) {
        DateTimeArray::Elements only = room_for(1);
        only.push_back(start);
        return DateTimeArray(std::move(only));
    }
    const double step_days = (end.jd_utc - start.jd_utc) / static_cast<double>(std::int64_t{n} - 1);
    return evenly_spaced(start.jd_utc, step_days, n, between_chunks);
}

}  // namespace epochra
