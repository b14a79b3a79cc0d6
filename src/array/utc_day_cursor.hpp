#ifndef EPOCHRA_ARRAY_UTC_DAY_CURSOR_HPP
#define EPOCHRA_ARRAY_UTC_DAY_CURSOR_HPP

// The exact UTC day of instant after instant of a CalendarColumns, as
// utc_day_at gives it, with the calendar worked out once for every run of
// instants that share their year, month and day: dense instants (seconds or
// less apart) cost the time of day alone.  Integer arithmetic throughout, so
// the result is utc_day_at's whatever order the instants are read in.

#include <cstddef>
#include <cstdint>

#include "array/instant_columns.hpp"

namespace epochra {

class UtcDayCursor {
public:
    explicit UtcDayCursor(const CalendarColumns& fields) : f_(fields) {}

    UtcDay at(std::size_t i) {
        if (!known_ || f_.year[i] != year_ || f_.month[i] != month_ || f_.day[i] != day_) {
            known_ = true;
            year_ = f_.year[i];
            month_ = f_.month[i];
            day_ = f_.day[i];
            // 00:00 of the fields' day; the time of day then folds onto it.
            midnight_ = exact_utc_day(DateTime(DateTime::FieldsOnly{}, year_, month_, day_, 0, 0,
                                               0, 0))
                            .mjd;
        }
        const auto h = static_cast<std::uint32_t>(f_.hour[i]);
        const auto m = static_cast<std::uint32_t>(f_.minute[i]);
        const auto s = static_cast<std::uint32_t>(f_.second[i]);
        const auto ns = static_cast<std::uint32_t>(f_.nanosecond[i]);
        if (h < 24 && m < 60 && s < 60 && ns < 1000000000) {
            // A time of day within its ranges adds no whole day: the common case, no division.
            const std::int64_t seconds = std::int64_t{h} * 3600 + std::int64_t{m} * 60 + s;
            return {midnight_, seconds * 1000000000 + ns};
        }
        // A leap second's 60, or carries left in the fields.
        return utc_day_at_time(midnight_, f_.hour[i], f_.minute[i], f_.second[i],
                               f_.nanosecond[i]);
    }

private:
    const CalendarColumns& f_;
    bool known_ = false;
    std::int32_t year_ = 0, month_ = 0, day_ = 0;
    std::int64_t midnight_ = 0;
};

}  // namespace epochra

#endif  // EPOCHRA_ARRAY_UTC_DAY_CURSOR_HPP
