/*
 * Turns nanosecond counts into rows of calendar fields, for single instants and for evenly spaced
 * sequences. The sequence makers check their sizes first, then hand an offset function to one
 * shared loop, which stores each row through `store_count` and throws at the first instant the
 * fields cannot hold.
 */
#include "array/instants_from_counts.hpp"

#include <cmath>
#include <string>

#include "array/column_fault.hpp"
#include "util/floor_division.hpp"

namespace epochra {

namespace {

// Rows first + offset(k) for k in [0, count), each checked.
template <typename Offset>
void fill_counts(Nanoseconds first, std::size_t count, Offset offset, CalendarColumns& out,
                 const BetweenChunks& between) {
    // All rows exist before the loop starts, so a throw part way leaves `out` at full size with
    // only the earlier rows stored.
    out.resize(count);
    LastDay last_day;
    in_chunks(count, between, [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) {
            if (!store_count(out, k, first + offset(k), last_day)) {
                throw ColumnFault(FaultKind::value, at_index("instants", k, YEAR_RANGE_TEXT));
            }
        }
    });
}

}  // namespace

bool store_count(CalendarColumns& columns, std::size_t i, Nanoseconds count, LastDay& last) {
    if (!within_reach(count)) return false;
    Fields f;
    const UtcDay day = utc_day_of(count);
    if (!fields_of(day, last.of(day.mjd), f)) return false;
    columns.set_normalised(i, f.year, f.month, f.day, f.hour, f.minute, f.second, f.nanosecond);
    return true;
}

Nanoseconds count_of_julian_date(double jd1, double jd2, std::size_t i) {
    Nanoseconds count = 0;
    if (!nanoseconds_of_julian_date(jd1, jd2, count)) {
        // Any failure not explained by jd1 alone is put down to jd2.
        const bool jd1_at_fault = !std::isfinite(jd1) || std::fabs(jd1) > 1e10;
        throw ColumnFault(FaultKind::value,
                          at_index(jd1_at_fault ? "jd1" : "jd2", i,
                                   "not a finite Julian Date within 10^10 days of its epoch"));
    }
    return count;
}

void fill_linspace(Nanoseconds first, Nanoseconds last, std::int64_t n, CalendarColumns& out,
                   const BetweenChunks& between) {
    if (n < 0) {
        throw ColumnFault(FaultKind::value, "n: must not be negative, got " + std::to_string(n));
    }
    const Nanoseconds span = last - first;
    // For n of 0 or 1 this avoids a division by zero; a single instant has k = 0 and so lands on
    // `first`.
    const Nanoseconds intervals = n > 1 ? n - 1 : 1;
    // 2 k span (k < n) must fit 127 bits.  Instants of the calendar fields
    // lie within about 2^86 ns of each other, so only a count of many
    // billions is refused.
    const Nanoseconds magnitude = span < 0 ? -span : span;
    // As k is at most `intervals`, the second test keeps 2 k span below 2^126, and the first keeps
    // twice the intervals well within 64 bits.
    if (n >= (std::int64_t{1} << 40) || magnitude >= (Nanoseconds{1} << 125) / intervals) {
        throw ColumnFault(FaultKind::value, "n: too many instants over so long a span");
    }
    const auto twice_intervals = static_cast<std::int64_t>(2 * intervals);
    fill_counts(
        first, static_cast<std::size_t>(n),
        [&](std::size_t k) {
            // Adding half the divisor before a floor division rounds halves upwards. With span 10
            // and n = 5, k = 1 gives (20 + 4) / 8 = 3 for 2.5; with span -10 it gives -16 / 8 = -2
            // for -2.5.
            return floor_div<Nanoseconds>(2 * static_cast<Nanoseconds>(k) * span + intervals,
                                          twice_intervals);
        },
        out, between);
}

void fill_arange(Nanoseconds first, Nanoseconds last, Nanoseconds step, CalendarColumns& out,
                 const BetweenChunks& between) {
    const Nanoseconds span = last - first;
    Nanoseconds count = 0;
    // Division rounded up, so `last` itself is left out: span 10 and step 4 give 13 / 4 = 3
    // instants (0, 4, 8), while span 8 gives 11 / 4 = 2. The next line mirrors this for negative
    // steps.
    if (span > 0 && step > 0) count = (span + step - 1) / step;
    if (span < 0 && step < 0) count = (span + step + 1) / step;
    const Nanoseconds most = Nanoseconds{1} << 40;
    // Checked before the count is narrowed to 64 bits below.
    if (count > most) {
        throw ColumnFault(FaultKind::value,
                          "step: the sequence would hold more than 2^40 instants");
    }
    fill_counts(
        first, static_cast<std::size_t>(static_cast<std::int64_t>(count)),
        [&](std::size_t k) { return static_cast<Nanoseconds>(k) * step; }, out, between);
}

}  // namespace epochra
