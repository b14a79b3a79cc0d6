/*
 * Turns instants and steps into arrays of seven 32-bit values, adds or subtracts them in one
 * shared loop, and builds the result through the ordinary constructors. The position in the array
 * is the only link between a field and its name, so the converters, the name lists and the
 * constructor calls must all keep the same order, year first.
 */
#include "time/date_arithmetic.hpp"

#include <array>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace epochra {

namespace {

using Fields = std::array<std::int32_t, 7>;
using Names = std::array<const char*, 7>;

constexpr Names DURATION_NAMES = {"years",   "months",  "days",       "hours",
                                  "minutes", "seconds", "nanoseconds"};

Fields calendar_fields(const DateTime& d) {
    return {d.year, d.month, d.day, d.hour, d.minute, d.second, d.nanosecond};
}

Fields duration_fields(const TimeDelta& t) {
    return {t.years, t.months, t.days, t.hours, t.minutes, t.seconds, t.nanoseconds};
}

// a + sign * b field by field, in 64 bits, refusing a result outside int32.
Fields combine(const Fields& a, const Fields& b, int sign, const Names& result_names,
               const char* operation) {
    Fields out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Both operands are widened before the sign is applied: 0 - (-2147483648) is 2147483648,
        // which 64 bits hold and the range test then refuses.
        const std::int64_t value = std::int64_t{a[i]} + sign * std::int64_t{b[i]};
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            throw std::overflow_error(std::string(operation) + ": the '" + result_names[i] +
                                      "' field leaves the signed 32-bit range");
        }
        out[i] = static_cast<std::int32_t>(value);
    }
    return out;
}

// This constructor runs setup(), so a sum of 60 seconds is carried into the minutes there, not in
// combine.
DateTime from_fields(const Fields& f) { return DateTime(f[0], f[1], f[2], f[3], f[4], f[5], f[6]); }

}  // namespace

// 2024-03-01 minus 2024-02-28 passes 1 month and -27 days to TimeDelta.
TimeDelta difference(const DateTime& later, const DateTime& earlier) {
    const Fields f = combine(calendar_fields(later), calendar_fields(earlier), -1, DURATION_NAMES,
                             "DateTime - DateTime");
    return TimeDelta(f[0], f[1], f[2], f[3], f[4], f[5], f[6]);
}

DateTime shifted_forward(const DateTime& instant, const TimeDelta& step) {
    return from_fields(combine(calendar_fields(instant), duration_fields(step), +1,
                               CALENDAR_FIELD_NAMES, "DateTime + TimeDelta"));
}

DateTime shifted_backward(const DateTime& instant, const TimeDelta& step) {
    return from_fields(combine(calendar_fields(instant), duration_fields(step), -1,
                               CALENDAR_FIELD_NAMES, "DateTime - TimeDelta"));
}

}  // namespace epochra
