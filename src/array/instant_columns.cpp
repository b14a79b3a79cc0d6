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
#include "util/huge_pages.hpp"

namespace epochra {

namespace {

constexpr int col(Quantity q) { return static_cast<int>(q); }

const double* input(const QuantityColumns& known, Quantity q) { return known[col(q)]; }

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

namespace {

// Quantities read from the daily table at the exact day and mjd_utc.
template <typename Value>
void fill_daily(const TimeTables& tables, const CalendarColumns& fields, const double* mjd_utc,
                std::size_t begin, std::size_t end, double* out, Value value) {
    DayLookups days{tables};
    UtcDayCursor exact(fields);
    for (std::size_t i = begin; i < end; ++i) {
        const std::int64_t day = exact.at(i).mjd;
        const DailyTablePosition where = daily_table_position(tables, day, mjd_utc[i]);
        out[i - begin] = value(where, days.on(day));
    }
}

// out[i] = f(a[i], b[i]) over the range.
template <typename F>
void elementwise(const double* a, const double* b, std::size_t begin, std::size_t end, double* out,
                 F f) {
    for (std::size_t i = begin; i < end; ++i) out[i - begin] = f(a[i], b ? b[i] : 0.0);
}

void fill_gast(const QuantityColumns& known, std::size_t begin, std::size_t end, double* out) {
    const double* jd_tt = input(known, Quantity::jd_tt);
    const double* gmst = input(known, Quantity::gmst);
    NutationOfDate nutation[GROUP_INSTANTS];
    for (std::size_t first = begin; first < end; first += GROUP_INSTANTS) {
        const std::size_t count = std::min(GROUP_INSTANTS, end - first);
        nutation_of_dates(jd_tt + first, count, nutation);
        for (std::size_t k = 0; k < count; ++k) {
            const NutationOfDate& n = nutation[k];
            out[first - begin + k] =
                gast_iau1994(gmst[first + k], n.mean_obliquity, n.delta_psi, n.omega, n.sin_omega);
        }
    }
}

}  // namespace

void CalendarColumns::resize(std::size_t n) {
    for (const CalendarField& field : CALENDAR_FIELDS) {
        std::vector<std::int32_t>* c = &(this->*field.column);
        c->clear();
        c->reserve(n);
        advise_huge_pages(c->data(), n * sizeof(std::int32_t));
        c->resize(n);
    }
}

void CalendarColumns::set_normalised(std::size_t i, std::int32_t y, std::int32_t mo, std::int32_t d,
                                     std::int32_t h, std::int32_t mi, std::int32_t s,
                                     std::int32_t ns) {
    DateTime fields(DateTime::FieldsOnly{}, y, mo, d, h, mi, s, ns);
    normalise_carries(fields);
    year[i] = fields.year;
    month[i] = fields.month;
    day[i] = fields.day;
    hour[i] = fields.hour;
    minute[i] = fields.minute;
    second[i] = fields.second;
    nanosecond[i] = fields.nanosecond;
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

void fill_quantity(const CalendarColumns& fields, Quantity q, const QuantityColumns& known,
                   std::size_t begin, std::size_t end, double* out, const TimeTables& tables) {
    switch (q) {
        case Quantity::jd_utc: {
            // The date's part, once per run of instants on one date.
            DatePart date;
            for (std::size_t i = begin; i < end; ++i) {
                out[i - begin] =
                    day_fraction_utc(fields.hour[i], fields.minute[i], fields.second[i],
                                     fields.nanosecond[i]) +
                    date.of(fields.year[i], fields.month[i], fields.day[i]);
            }
            return;
        }
        case Quantity::mjd_utc:
            elementwise(input(known, Quantity::jd_utc), nullptr, begin, end, out,
                        [](double jd, double) { return mjd_of_jd(jd); });
            return;
        case Quantity::tai_minus_utc: {
            DayLookups days{tables};
            UtcDayCursor exact(fields);
            for (std::size_t i = begin; i < end; ++i) {
                out[i - begin] = days.on(exact.at(i).mjd).on_day;
            }
            return;
        }
        case Quantity::ut1_minus_utc:
            fill_daily(tables, fields, input(known, Quantity::mjd_utc), begin, end, out,
                       [&](const DailyTablePosition& where, const TaiMinusUtcAround& leaps) {
                           return ut1_minus_utc_at(tables, where, leaps);
                       });
            return;
        case Quantity::px:
            fill_daily(tables, fields, input(known, Quantity::mjd_utc), begin, end, out,
                       [&](const DailyTablePosition& where, const TaiMinusUtcAround&) {
                           return polar_motion_x_at(tables, where);
                       });
            return;
        case Quantity::py:
            fill_daily(tables, fields, input(known, Quantity::mjd_utc), begin, end, out,
                       [&](const DailyTablePosition& where, const TaiMinusUtcAround&) {
                           return polar_motion_y_at(tables, where);
                       });
            return;
        case Quantity::jd_ut1:
            elementwise(input(known, Quantity::jd_utc), input(known, Quantity::ut1_minus_utc),
                        begin, end, out, jd_ut1_of);
            return;
        case Quantity::mjd_ut1:
            elementwise(input(known, Quantity::mjd_utc), input(known, Quantity::ut1_minus_utc),
                        begin, end, out, mjd_ut1_of);
            return;
        case Quantity::jd_tai:
            elementwise(input(known, Quantity::jd_utc), input(known, Quantity::tai_minus_utc),
                        begin, end, out, jd_tai_of);
            return;
        case Quantity::mjd_tai:
            elementwise(input(known, Quantity::mjd_utc), input(known, Quantity::tai_minus_utc),
                        begin, end, out, mjd_tai_of);
            return;
        case Quantity::jd_tt:
            elementwise(input(known, Quantity::jd_tai), nullptr, begin, end, out,
                        [](double tai, double) { return tt_of_tai(tai); });
            return;
        case Quantity::mjd_tt:
            elementwise(input(known, Quantity::mjd_tai), nullptr, begin, end, out,
                        [](double tai, double) { return tt_of_tai(tai); });
            return;
        case Quantity::gmst:
            elementwise(input(known, Quantity::jd_ut1), nullptr, begin, end, out,
                        [](double jd_ut1, double) { return gmst_iau1982(jd_ut1); });
            return;
        case Quantity::gast: fill_gast(known, begin, end, out); return;
    }
}

}  // namespace epochra
