#include "time/exact_instants.hpp"

#include <cmath>
#include <limits>

#include "util/floor_division.hpp"

namespace epochra {

namespace {

// A double split exactly into its integer part and a fraction with 2^shift
// as denominator: value = whole + numerator / 2^shift.
struct ExactParts {
    std::int64_t whole;
    Nanoseconds numerator;  // of the fraction, times the nanoseconds of a day
    int shift;
};

constexpr int MAX_SHIFT = 76;  // fractions finer than 2^-76 day are far below 1 ns

bool exact_parts(double value, std::int64_t day_length, ExactParts& out) {
    if (!std::isfinite(value) || std::fabs(value) > 1e10) return false;
    double whole = 0.0;
    const double fraction = std::modf(value, &whole);  // both exact
    out.whole = static_cast<std::int64_t>(whole);
    int exponent = 0;
    const double mantissa = std::frexp(fraction, &exponent);  // fraction = mantissa * 2^exponent
    // 53 significant bits as an integer: fraction = m * 2^(exponent - 53).
    const std::int64_t m = static_cast<std::int64_t>(std::ldexp(mantissa, 53));
    int shift = 53 - exponent;
    Nanoseconds numerator = static_cast<Nanoseconds>(m) * day_length;
    if (shift > MAX_SHIFT) {
        // |numerator| < 2^(53 + 47): dropping 100 bits or more leaves its floor,
        // 0 or -1, and a 128-bit shift by 128 or more would be undefined.
        const int dropped = shift - MAX_SHIFT;
        numerator = dropped < 100
                        ? floor_div<Nanoseconds>(numerator, Nanoseconds{1} << dropped)
                        : Nanoseconds{numerator < 0 ? -1 : 0};
        shift = MAX_SHIFT;
    }
    out.numerator = numerator;
    out.shift = shift;
    return true;
}

}  // namespace

UtcDay utc_day_of(Nanoseconds count) {
    // 64-bit division wherever the count fits 64 bits, 292 years either side
    // of MJD 0 (1858-11-17): years 1566 .. 2151, which hold every instant of
    // the tables.  A 128-bit division is a library call.  The truncating
    // quotient and remainder are stepped to the floor without forming
    // day * 86400e9, which leaves int64 near its ends.
    constexpr Nanoseconds LOW = std::numeric_limits<std::int64_t>::min();
    constexpr Nanoseconds HIGH = std::numeric_limits<std::int64_t>::max();
    if (count >= LOW && count <= HIGH) {
        const std::int64_t narrow = static_cast<std::int64_t>(count);
        std::int64_t day = narrow / NANOSECONDS_PER_DAY;
        std::int64_t rest = narrow % NANOSECONDS_PER_DAY;
        if (rest < 0) {
            rest += NANOSECONDS_PER_DAY;
            --day;
        }
        return {day, rest};
    }
    const auto [day, rest] = floor_divmod<Nanoseconds>(count, NANOSECONDS_PER_DAY);
    return {static_cast<std::int64_t>(day), static_cast<std::int64_t>(rest)};
}

CivilDate civil_date_of(std::int64_t mjd) {
    // Count from 0000-03-01, so that each 400-year cycle and each year ends
    // with its leap day; 678881 days lie between 0000-03-01 and MJD 0.
    const std::int64_t days = mjd + 678881;
    const std::int64_t cycle = floor_div<std::int64_t>(days, 146097);
    const std::int64_t day_of_cycle = days - cycle * 146097;  // 0 .. 146096
    const std::int64_t year_of_cycle =
        (day_of_cycle - day_of_cycle / 1460 + day_of_cycle / 36524 - day_of_cycle / 146096) / 365;
    const std::int64_t day_of_year =
        day_of_cycle - (365 * year_of_cycle + year_of_cycle / 4 - year_of_cycle / 100);
    const std::int64_t month_from_march = (5 * day_of_year + 2) / 153;  // 0 = March
    const std::int32_t day =
        static_cast<std::int32_t>(day_of_year - (153 * month_from_march + 2) / 5 + 1);
    const std::int32_t month = static_cast<std::int32_t>(
        month_from_march < 10 ? month_from_march + 3 : month_from_march - 9);
    const std::int64_t year = cycle * 400 + year_of_cycle + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

bool fields_of(const UtcDay& instant, Fields& out) {
    return fields_of(instant, civil_date_of(instant.mjd), out);
}

bool fields_of(const UtcDay& instant, const CivilDate& date, Fields& out) {
    if (date.year < 0 || date.year > std::numeric_limits<std::int32_t>::max()) return false;
    const std::int64_t ns = instant.nanosecond_of_day;
    const std::int64_t seconds = ns / 1000000000;
    out.year = static_cast<std::int32_t>(date.year);
    out.month = date.month;
    out.day = date.day;
    if (ns >= 0 && seconds <= 0xFFFFFFFF) {
        // The common case, a time within the day: the same quotients and
        // remainders, each remainder taken back from its quotient, in 32
        // bits where the values fit them.
        const auto s = static_cast<std::uint32_t>(seconds);
        const std::uint32_t hours = s / 3600;
        const std::uint32_t in_hour = s - hours * 3600;
        const std::uint32_t minutes = in_hour / 60;
        out.hour = static_cast<std::int32_t>(hours);
        out.minute = static_cast<std::int32_t>(minutes);
        out.second = static_cast<std::int32_t>(in_hour - minutes * 60);
        out.nanosecond = static_cast<std::int32_t>(ns - seconds * 1000000000);
        return true;
    }
    out.hour = static_cast<std::int32_t>(seconds / 3600);
    out.minute = static_cast<std::int32_t>(seconds / 60 % 60);
    out.second = static_cast<std::int32_t>(seconds % 60);
    out.nanosecond = static_cast<std::int32_t>(ns % 1000000000);
    return true;
}

bool nanoseconds_of_julian_date(double jd1, double jd2, Nanoseconds& out) {
    return nanoseconds_of_julian_date(jd1, jd2, NANOSECONDS_PER_DAY, out);
}

bool nanoseconds_of_julian_date(double jd1, double jd2, std::int64_t day_length,
                                Nanoseconds& out) {
    ExactParts a, b;
    if (!exact_parts(jd1, day_length, a) || !exact_parts(jd2, day_length, b)) return false;
    // Both fractions over the larger denominator 2^shift; each is below one
    // day, so the sum stays below 2^(47 + 76 + 1).
    const int shift = a.shift > b.shift ? a.shift : b.shift;
    const Nanoseconds fraction = a.numerator * (Nanoseconds{1} << (shift - a.shift)) +
                                 b.numerator * (Nanoseconds{1} << (shift - b.shift));
    // Nearest nanosecond, a half rounding up.
    const Nanoseconds half = Nanoseconds{1} << (shift - 1);
    const Nanoseconds rounded = floor_div<Nanoseconds>(fraction + half, Nanoseconds{1} << shift);
    // From Julian Date (days from noon) to days from MJD 0 at midnight.
    const Nanoseconds whole_days = static_cast<Nanoseconds>(a.whole) + b.whole;
    out = (whole_days - 2400000) * day_length - day_length / 2 + rounded;
    return true;
}

}  // namespace epochra
