#include "array/instant_columns.hpp"

#include <algorithm>
#include <cmath>

#include "array/utc_day_cursor.hpp"
#include "frames/fundamental_arguments.hpp"
#include "frames/nutation_lanes.hpp"
#include "time/earth_rotation.hpp"
#include "time/setup_phases.hpp"
#include "time/setup_steps.hpp"
#include "time/time_scales.hpp"
#include "util/chunks.hpp"

namespace epochra {

namespace {

// The table lookups of one exact UTC day, kept while the instants of a range
// stay on that day (most runs of instants share their day with the one before).
struct DayLookups {
    const TimeTables& tables;
    bool valid = false;
    std::int64_t mjd = 0;
    TaiMinusUtcAround leaps{};

    const TaiMinusUtcAround& on(std::int64_t day) {
        if (!valid || day != mjd) {
            valid = true;
            mjd = day;
            leaps = tai_minus_utc_around(tables, day);
        }
        return leaps;
    }
};

// julian_date_utc at 00:00 of a date, kept while the instants of a range
// stay on that date.
struct DatePart {
    bool valid = false;
    std::int32_t year = 0, month = 0, day = 0;
    double value = 0.0;

    double of(std::int32_t y, std::int32_t m, std::int32_t d) {
        if (!valid || y != year || m != month || d != day) {
            valid = true;
            year = y;
            month = m;
            day = d;
            value = julian_date_utc(DateTime(DateTime::FieldsOnly{}, y, m, d, 0, 0, 0, 0));
        }
        return value;
    }
};

}  // namespace

std::pair<UtcDay, UtcDay> utc_day_span(const CalendarColumns& fields) {
    const auto before = [](const UtcDay& a, const UtcDay& b) {
        return a.mjd != b.mjd ? a.mjd < b.mjd : a.nanosecond_of_day < b.nanosecond_of_day;
    };
    UtcDayCursor days(fields);
    UtcDay first = days.at(0), last = first;
    for (std::size_t i = 1; i < fields.size(); ++i) {
        const UtcDay d = days.at(i);
        if (before(d, first)) first = d;
        if (before(last, d)) last = d;
    }
    return {first, last};
}

void CalendarColumns::resize(std::size_t n) {
    for (const CalendarField& field : CALENDAR_FIELDS) {
        // Unset, on huge pages where large (util/kept_blocks.hpp).
        FieldColumn* c = &(this->*field.column);
        c->clear();
        c->resize(n);
    }
}

void CalendarColumns::set_carried(std::size_t i, std::int32_t y, std::int32_t mo, std::int32_t d,
                                  std::int32_t h, std::int32_t mi, std::int32_t s,
                                  std::int32_t ns) {
    DateTime fields(DateTime::FieldsOnly{}, y, mo, d, h, mi, s, ns);
    normalise_carries(fields);
    set(i, Fields{fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second,
                  fields.nanosecond});
}

void nutation_of_dates(const double* jd_tt, std::size_t count, NutationOfDate* out) {
    nutation_in_groups(
        count, nutation_lanes_kernel(),
        [&](std::size_t i, int, double& t, FundamentalPhases<double>& phases) {
            NutationOfDate& n = out[i];
            n.centuries_tt = centuries_tt_of(jd_tt[i]);
            const SeriesInputs series = series_inputs(n.centuries_tt);
            n.centuries_tt_cubed = series.centuries_tt_cubed;
            n.mean_obliquity = series.mean_obliquity;
            n.omega = series.arguments.omega;
            n.sin_omega = series.phases.sin_om;
            t = n.centuries_tt;
            phases = series.phases;
        },
        [&](std::size_t i, int lane, const NutationLanesOut& result) {
            out[i].delta_psi = result.delta_psi[lane];
            out[i].delta_epsilon = result.delta_epsilon[lane];
        });
}

namespace {

// Instants per block of fill_quantities: fourteen columns of a block take
// 112 KiB, within the second-level cache, and a block holds whole groups of
// the nutation series.
constexpr std::size_t BLOCK_INSTANTS = 4 * GROUP_INSTANTS;

// The order in which a block's quantities are computed: each after its inputs
// (checked below).  The four read from the tables follow one another, as
// fill_from_tables computes them together.
constexpr std::array<Quantity, QUANTITY_COUNT> FILL_ORDER = {
    Quantity::jd_utc,        Quantity::mjd_utc, Quantity::tai_minus_utc, Quantity::ut1_minus_utc,
    Quantity::px,            Quantity::py,      Quantity::jd_ut1,        Quantity::mjd_ut1,
    Quantity::jd_tai,        Quantity::mjd_tai, Quantity::jd_tt,         Quantity::mjd_tt,
    Quantity::gmst,          Quantity::gast,
};

constexpr bool fill_order_complete() {
    QuantitySet before;
    for (Quantity q : FILL_ORDER) {
        if (before.has(q)) return false;
        for (int input : quantity_info(q).inputs) {
            if (input >= 0 && !before.has(static_cast<Quantity>(input))) return false;
        }
        before = before.with(q);
    }
    return true;  // QUANTITY_COUNT entries, none twice: every quantity
}
static_assert(fill_order_complete(), "FILL_ORDER: every quantity once, after its inputs");

// Read at the exact UTC day of the instant from the leap-second table
// (TAI - UTC) or the daily table (the rest).
constexpr bool read_from_tables(Quantity q) {
    return q == Quantity::tai_minus_utc || q == Quantity::ut1_minus_utc || q == Quantity::px ||
           q == Quantity::py;
}

// The instants first .. first + count - 1 of `fields`: in[q] holds the values
// of quantity q for them, where known or already computed, and out[q]
// receives those of a wanted quantity.
struct Block {
    const CalendarColumns& fields;
    std::size_t first;
    std::size_t count;
    std::array<const double*, QUANTITY_COUNT> in{};
    std::array<double*, QUANTITY_COUNT> out{};

    const double* operator[](Quantity q) const { return in[static_cast<std::size_t>(q)]; }
    double* to(Quantity q) const { return out[static_cast<std::size_t>(q)]; }
};

void fill_jd_utc(const Block& b) {
    const CalendarColumns& f = b.fields;
    double* out = b.to(Quantity::jd_utc);
    // The date's part, once per run of instants on one date.
    DatePart date;
    for (std::size_t k = 0; k < b.count; ++k) {
        const std::size_t i = b.first + k;
        out[k] = day_fraction_utc(f.hour[i], f.minute[i], f.second[i], f.nanosecond[i]) +
                 date.of(f.year[i], f.month[i], f.day[i]);
    }
}

// The wanted ones of TAI - UTC, UT1 - UTC, x and y: the exact day, its leap
// seconds and its row in the daily table found once for all of them.
void fill_from_tables(const Block& b, QuantitySet wanted, const TimeTables& tables) {
    double* const tai = wanted.has(Quantity::tai_minus_utc) ? b.to(Quantity::tai_minus_utc) : nullptr;
    double* const ut1 = wanted.has(Quantity::ut1_minus_utc) ? b.to(Quantity::ut1_minus_utc) : nullptr;
    double* const px = wanted.has(Quantity::px) ? b.to(Quantity::px) : nullptr;
    double* const py = wanted.has(Quantity::py) ? b.to(Quantity::py) : nullptr;
    const double* const mjd_utc = b[Quantity::mjd_utc];
    const bool daily = ut1 != nullptr || px != nullptr || py != nullptr;
    DayLookups days{tables};
    UtcDayCursor exact(b.fields);
    for (std::size_t k = 0; k < b.count; ++k) {
        const std::int64_t day = exact.at(b.first + k).mjd;
        const TaiMinusUtcAround& leaps = days.on(day);
        if (tai != nullptr) tai[k] = leaps.on_day;
        if (!daily) continue;
        const DailyTablePosition where = daily_table_position(tables, day, mjd_utc[k]);
        if (ut1 != nullptr) ut1[k] = ut1_minus_utc_at(tables, where, leaps);
        if (px != nullptr) px[k] = polar_motion_x_at(tables, where);
        if (py != nullptr) py[k] = polar_motion_y_at(tables, where);
    }
}

// out[k] = f(a[k], b[k]) over the block.
template <typename F>
void elementwise(const Block& block, Quantity q, Quantity a, Quantity b, F f) {
    const double* x = block[a];
    const double* y = block[b];
    double* out = block.to(q);
    for (std::size_t k = 0; k < block.count; ++k) out[k] = f(x[k], y[k]);
}

template <typename F>
void elementwise(const Block& block, Quantity q, Quantity a, F f) {
    const double* x = block[a];
    double* out = block.to(q);
    for (std::size_t k = 0; k < block.count; ++k) out[k] = f(x[k]);
}

void fill_gast(const Block& b) {
    const double* jd_tt = b[Quantity::jd_tt];
    const double* gmst = b[Quantity::gmst];
    double* out = b.to(Quantity::gast);
    NutationOfDate nutation[GROUP_INSTANTS];
    for (std::size_t first = 0; first < b.count; first += GROUP_INSTANTS) {
        const std::size_t count = std::min(GROUP_INSTANTS, b.count - first);
        nutation_of_dates(jd_tt + first, count, nutation);
        for (std::size_t k = 0; k < count; ++k) {
            const NutationOfDate& n = nutation[k];
            out[first + k] =
                gast_iau1994(gmst[first + k], n.mean_obliquity, n.delta_psi, n.omega, n.sin_omega);
        }
    }
}

// Quantity q of the block, one not read from the tables.
void fill_block(const Block& b, Quantity q) {
    using Q = Quantity;
    switch (q) {
        case Q::jd_utc: fill_jd_utc(b); return;
        case Q::mjd_utc: elementwise(b, q, Q::jd_utc, [](double jd) { return mjd_of_jd(jd); }); return;
        case Q::jd_ut1: elementwise(b, q, Q::jd_utc, Q::ut1_minus_utc,
                        [](double jd, double dut1) { return jd_ut1_of(jd, dut1); }); return;
        case Q::mjd_ut1: elementwise(b, q, Q::mjd_utc, Q::ut1_minus_utc,
                        [](double mjd, double dut1) { return mjd_ut1_of(mjd, dut1); }); return;
        case Q::jd_tai: elementwise(b, q, Q::jd_utc, Q::tai_minus_utc,
                        [](double jd, double leaps) { return jd_tai_of(jd, leaps); }); return;
        case Q::mjd_tai: elementwise(b, q, Q::mjd_utc, Q::tai_minus_utc,
                        [](double mjd, double leaps) { return mjd_tai_of(mjd, leaps); }); return;
        case Q::jd_tt: elementwise(b, q, Q::jd_tai, [](double tai) { return tt_of_tai(tai); }); return;
        case Q::mjd_tt: elementwise(b, q, Q::mjd_tai, [](double tai) { return tt_of_tai(tai); }); return;
        case Q::gmst: elementwise(b, q, Q::jd_ut1, [](double ut1) { return gmst_iau1982(ut1); }); return;
        case Q::gast: fill_gast(b); return;
        case Q::tai_minus_utc:
        case Q::ut1_minus_utc:
        case Q::px:
        case Q::py: return;  // fill_from_tables
    }
}

}  // namespace

void fill_quantities(const CalendarColumns& fields, QuantitySet wanted,
                     const QuantityColumns& known, std::size_t begin, std::size_t end,
                     const std::array<double*, QUANTITY_COUNT>& out, const TimeTables& tables) {
    for (std::size_t first = begin; first < end; first += BLOCK_INSTANTS) {
        Block b{fields, first, std::min(BLOCK_INSTANTS, end - first)};
        for (std::size_t k = 0; k < static_cast<std::size_t>(QUANTITY_COUNT); ++k) {
            if (wanted.has(static_cast<Quantity>(k))) {
                b.out[k] = out[k] + (first - begin);
                b.in[k] = b.out[k];
            } else if (known[k] != nullptr) {
                b.in[k] = known[k] + first;
            }
        }
        bool tables_read = false;
        for (Quantity q : FILL_ORDER) {
            if (!wanted.has(q)) continue;
            if (!read_from_tables(q)) {
                fill_block(b, q);
            } else if (!tables_read) {
                fill_from_tables(b, wanted, tables);
                tables_read = true;
            }
        }
    }
}

void fill_quantity(const CalendarColumns& fields, Quantity q, const QuantityColumns& known,
                   std::size_t begin, std::size_t end, double* out, const TimeTables& tables) {
    std::array<double*, QUANTITY_COUNT> to{};
    to[static_cast<std::size_t>(q)] = out;
    fill_quantities(fields, q, known, begin, end, to, tables);
}

}  // namespace epochra
