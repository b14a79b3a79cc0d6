/*
 * Turns calendar columns into results for callers: two-part dates, Unix nanoseconds, ISO text,
 * table statuses, comparisons, counts, selected rows and DateTime elements. Most functions take
 * each instant through utc_day_at, so they work on a whole day plus integer nanoseconds and not on
 * a rounded Julian Date; row selection and DateTime building copy the stored fields instead. The
 * loops run inside in_chunks, which receives the caller's `between`. The fill functions write row
 * i of the input to element i of a caller's buffer, which must already have room for every row.
 */
#include "array/instant_readings.hpp"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "array/column_fault.hpp"
#include "time/batched_setup.hpp"
#include "time/eop_status.hpp"
#include "time/exact_instants.hpp"

namespace epochra {

namespace {

// Strict order: the nanoseconds decide only when the days are equal, and two equal instants are
// not later than each other.
bool later(const UtcDay& a, const UtcDay& b) {
    return a.mjd != b.mjd ? a.mjd > b.mjd : a.nanosecond_of_day > b.nanosecond_of_day;
}

// The instants for which predicate(day) holds.
template <typename Predicate>
std::size_t count_where(const CalendarColumns& fields, const BetweenChunks& between,
                        Predicate predicate) {
    // The one total is added to from every chunk without locking, so the chunks have to run one
    // after another.
    std::size_t count = 0;
    in_chunks(fields.size(), between, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) count += predicate(fields.utc_day_at(i)) ? 1 : 0;
    });
    return count;
}

}  // namespace

void fill_two_part_dates(const CalendarColumns& fields, TwoPartScale scale, const double* offset,
                         double* day, double* fraction, const BetweenChunks& between) {
    in_chunks(fields.size(), between, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            // A null offset means zero for every instant; otherwise offset holds one value per
            // instant, indexed like the fields.
            const TwoPartDate d =
                two_part_date(fields.utc_day_at(i), scale, offset != nullptr ? offset[i] : 0.0);
            day[i] = d.day;
            fraction[i] = d.fraction;
        }
    });
}

void fill_unix_nanoseconds(const CalendarColumns& fields, std::int64_t* count,
                           const BetweenChunks& between) {
    const Nanoseconds epoch = Nanoseconds{MJD_OF_UNIX_EPOCH} * NANOSECONDS_PER_DAY;
    // The lowest count is NaT in numpy, not an instant.
    const Nanoseconds low = std::numeric_limits<std::int64_t>::min() + Nanoseconds{1};
    const Nanoseconds high = std::numeric_limits<std::int64_t>::max();
    in_chunks(fields.size(), between, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            // Nanoseconds since 1970-01-01, still in the Nanoseconds type: 5 ns into 1970-01-02 is
            // day 40588 against 40587, so 86400000000005. Narrowing to 64 bits has to wait until
            // the range test has passed. A throw leaves the rows before i already written.
            const Nanoseconds since = nanoseconds_of(fields.utc_day_at(i)) - epoch;
            if (since < low || since > high) {
                throw ColumnFault(FaultKind::overflow,
                                  at_index("instants", i,
                                           "outside the range of datetime64[ns] (years 1678 .. "
                                           "2262)"));
            }
            count[i] = static_cast<std::int64_t>(since);
        }
    });
}

// Date and time are rebuilt from the exact day, not printed from the stored fields, which may be
// negative.
std::string calendar_iso_text(const CalendarColumns& fields, std::size_t i) {
    const UtcDay day = fields.utc_day_at(i);
    const CivilDate date = civil_date_of(day.mjd);
    const std::int64_t ns = day.nanosecond_of_day;
    // Whole seconds of the day, split by division below: 3723000000004 ns gives s = 3723, printed
    // as 01:02:03.000000004.
    const std::int64_t s = ns / 1000000000;
    char text[64];
    // The minus sign is printed apart from the year because %04lld would count it in the width:
    // year -5 becomes -0005, not -005.
    std::snprintf(text, sizeof text, "%s%04lld-%02d-%02dT%02lld:%02lld:%02lld.%09lld",
                  date.year < 0 ? "-" : "",
                  static_cast<long long>(date.year < 0 ? -date.year : date.year), date.month,
                  date.day, static_cast<long long>(s / 3600), static_cast<long long>(s / 60 % 60),
                  static_cast<long long>(s % 60), static_cast<long long>(ns % 1000000000));
    return text;
}

FixedWidthTexts calendar_iso_texts(const CalendarColumns& fields, const BetweenChunks& between) {
    const std::size_t n = fields.size();
    std::vector<std::string> texts(n);
    FixedWidthTexts out;
    // The first pass only formats and measures, as the common width is unknown until the last text
    // is made.
    in_chunks(n, between, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            texts[i] = calendar_iso_text(fields, i);
            out.width = std::max(out.width, texts[i].size());
        }
    });
    out.bytes.assign(n * out.width, '\0');
    // Text i starts at i * width and replaces exactly as many NULs as it has characters, so
    // nothing shifts. With widths 29 and 30, the shorter text keeps one trailing NUL.
    for (std::size_t i = 0; i < n; ++i) out.bytes.replace(i * out.width, texts[i].size(), texts[i]);
    return out;
}

void fill_eop_statuses(const CalendarColumns& fields, const TimeTables& tables,
                       std::uint8_t* status, const BetweenChunks& between) {
    in_chunks(fields.size(), between, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            status[i] = eop_status_of(tables, fields.utc_day_at(i));
        }
    });
}

CalendarColumns gathered_columns(const CalendarColumns& from, const std::int64_t* index,
                                 std::size_t n, const BetweenChunks& between) {
    const auto size = static_cast<std::int64_t>(from.size());
    CalendarColumns out;
    out.resize(n);
    in_chunks(n, between, [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) {
            // Tested while still signed, before the cast: a negative index is refused, not counted
            // from the end. Indices may repeat and come in any order, so n can exceed the source
            // size.
            if (index[k] < 0 || index[k] >= size) {
                throw ColumnFault(FaultKind::index, "index " + std::to_string(index[k]) +
                                                        " is out of range for " +
                                                        std::to_string(size) + " instants");
            }
            const auto i = static_cast<std::size_t>(index[k]);
            for (const CalendarField& field : CALENDAR_FIELDS) {
                (out.*field.column)[k] = (from.*field.column)[i];
            }
        }
    });
    return out;
}

void fill_comparison(const CalendarColumns& a, const CalendarColumns& b, Relation relation,
                     bool* out, const BetweenChunks& between) {
    // A side holding one instant is compared with every row of the other; otherwise both sides
    // must have the same length.
    const std::size_t na = a.size(), nb = b.size();
    in_chunks(na == 1 ? nb : na, between, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const UtcDay x = a.utc_day_at(na == 1 ? 0 : i);
            const UtcDay y = b.utc_day_at(nb == 1 ? 0 : i);
            // Three-way result, -1, 0 or 1, from the day and then the nanoseconds; each relation
            // is a test of it against zero.
            const int order = x.mjd != y.mjd ? (x.mjd < y.mjd ? -1 : 1)
                              : x.nanosecond_of_day != y.nanosecond_of_day
                                  ? (x.nanosecond_of_day < y.nanosecond_of_day ? -1 : 1)
                                  : 0;
            switch (relation) {
                case Relation::equal: out[i] = order == 0; break;
                case Relation::not_equal: out[i] = order != 0; break;
                case Relation::less: out[i] = order < 0; break;
                case Relation::less_equal: out[i] = order <= 0; break;
                case Relation::greater: out[i] = order > 0; break;
                case Relation::greater_equal: out[i] = order >= 0; break;
            }
        }
    });
}

DateTimeArray::Elements date_times_of(const CalendarColumns& f, const BetweenChunks& between) {
    DateTimeArray::Elements elements;
    elements.reserve(f.size());
    in_chunks(f.size(), between, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            // Appending puts instant i at position i only if chunks arrive in ascending order from
            // 0. Only the fields are set here.
            elements.push_back(DateTime(DateTime::FieldsOnly{}, f.year[i], f.month[i], f.day[i],
                                        f.hour[i], f.minute[i], f.second[i], f.nanosecond[i]));
        }
        // Runs once the chunk's elements all exist, since it works on them in place as one
        // contiguous range.
        setup_in_lanes(elements.data() + begin, end - begin);
    });
    return elements;
}

std::size_t count_outside_eop_table(const CalendarColumns& fields, const TimeTables& tables,
                                    const BetweenChunks& between) {
    return count_where(fields, between,
                       [&](const UtcDay& d) { return eop_status_of(tables, d) == EOP_OUTSIDE; });
}

std::size_t count_after_up_to(const CalendarColumns& fields, const UtcDay& after,
                              const UtcDay& up_to, const BetweenChunks& between) {
    // The interval excludes `after` and includes `up_to`, so adjoining intervals count no instant
    // twice; it is empty when up_to is not later than after.
    return count_where(fields, between,
                       [&](const UtcDay& d) { return later(d, after) && !later(d, up_to); });
}

}  // namespace epochra
