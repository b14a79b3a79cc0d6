/*
 * Shifts a UTC day and nanosecond count to the requested scale, then splits it into day and
 * fraction.
 */
#include "time/two_part_dates.hpp"

#include "time/exact_instants.hpp"

namespace epochra {

namespace {

constexpr std::int64_t TT_MINUS_TAI_NANOSECONDS = 32184000000LL;

}  // namespace

TwoPartDate two_part_date(const UtcDay& utc, TwoPartScale scale, double offset) {
    UtcDay d = utc;
    if (scale == TwoPartScale::tai || scale == TwoPartScale::tt) {
        Nanoseconds count = nanoseconds_of(d) + static_cast<std::int64_t>(offset * 1e9);
        if (scale == TwoPartScale::tt) count += TT_MINUS_TAI_NANOSECONDS;
        // Splitting again carries across midnight: 23:59:50 UTC plus 37 s is 00:00:27 TAI on the
        // next day.
        d = utc_day_of(count);
    }
    TwoPartDate out{static_cast<double>(d.mjd) + MJD_OFFSET,
                    static_cast<double>(d.nanosecond_of_day) / 86400e9};
    // The day stays the UTC one, so the fraction can leave [0, 1): at 00:00 UTC an offset of -0.1
    // s gives about -1.16e-6.
    if (scale == TwoPartScale::ut1) out.fraction += offset / 86400.0;
    return out;
}

}  // namespace epochra
