#include "time/scale_readings.hpp"

#include <cmath>
#include <cstring>

#include "time/coordinate_times.hpp"
#include "time/time_scales.hpp"
#include "util/floor_division.hpp"

namespace epochra {

namespace {

// T0, 1977-01-01T00:00:32.184 TT, as a TT reading; TCG and TCB read the same there.
constexpr Nanoseconds T0_READING =
    Nanoseconds{43144} * NANOSECONDS_PER_DAY + TT_MINUS_TAI_NS;

// Offsets beyond this (about 30 years) come only from absurd dates; they
// would not fit the 64-bit rounding.
constexpr double LARGEST_OFFSET_NS = 1e18;

// The reading `count` + `extra_ns`, with the whole nanoseconds of extra_ns
// moved into the count.
bool shifted(Nanoseconds count, double extra_ns, ScaleReading& out) {
    if (!(std::fabs(extra_ns) < LARGEST_OFFSET_NS)) return false;
    const double whole = std::nearbyint(extra_ns);
    out = {count + static_cast<std::int64_t>(whole), extra_ns - whole};
    return true;
}

// Days from T0 of a reading on TT, TCG, TDB or TCB.
double days_since_t0(const ScaleReading& r) {
    // Whole days and the nanoseconds left, each within 64 bits for any
    // instant of 32-bit fields: no 128-bit count is turned into a double.
    const auto [days, rest] = floor_divmod<Nanoseconds>(r.count - T0_READING, NANOSECONDS_PER_DAY);
    return static_cast<double>(static_cast<std::int64_t>(days)) +
           (static_cast<double>(static_cast<std::int64_t>(rest)) + r.sub_nanosecond) /
               static_cast<double>(NANOSECONDS_PER_DAY);
}

double tdb_minus_tt_ns(const ScaleReading& r) {
    double jd1 = 0.0, jd2 = 0.0;
    julian_date_of(r, jd1, jd2);
    return tdb_minus_tt(jd1, jd2) * 1e9;
}

Nanoseconds tai_minus_utc_ns(double seconds) {
    // A whole number of seconds: exact in nanoseconds.
    return static_cast<Nanoseconds>(static_cast<std::int64_t>(seconds)) * 1000000000;
}

}  // namespace

bool time_scale_from_name(const char* name, TimeScale& out) {
    for (const TimeScaleInfo& s : TIME_SCALES) {
        if (std::strcmp(name, s.name) == 0) {
            out = s.scale;
            return true;
        }
    }
    return false;
}

const char* time_scale_name(TimeScale scale) {
    return TIME_SCALES[static_cast<std::size_t>(scale)].name;
}

Nanoseconds tai_of_utc(const TimeTables& tables, const UtcDay& utc) {
    return nanoseconds_of(utc) + tai_minus_utc_ns(tai_minus_utc_around(tables, utc.mjd).on_day);
}

Nanoseconds tai_of_utc(const UtcDay& utc) { return tai_of_utc(compiled_time_tables(), utc); }

std::int64_t utc_day_length(const TimeTables& tables, std::int64_t mjd) {
    const TaiMinusUtcAround around = tai_minus_utc_around(tables, mjd);
    return NANOSECONDS_PER_DAY + static_cast<std::int64_t>(
                                     tai_minus_utc_ns(around.on_next_day) -
                                     tai_minus_utc_ns(around.on_day));
}

std::int64_t utc_day_length(std::int64_t mjd) {
    return utc_day_length(compiled_time_tables(), mjd);
}

UtcReading utc_of_tai(const TimeTables& tables, Nanoseconds tai) {
    // A first day from the offset of the TAI day, then at most one step: the
    // offsets change by a second or two, far less than a day.
    const std::int64_t guess = utc_day_of(tai).mjd;
    std::int64_t mjd =
        utc_day_of(tai - tai_minus_utc_ns(tai_minus_utc_around(tables, guess).on_day)).mjd;
    for (int step = 0; step < 3; ++step) {
        const TaiMinusUtcAround around = tai_minus_utc_around(tables, mjd);
        const Nanoseconds start =
            Nanoseconds{mjd} * NANOSECONDS_PER_DAY + tai_minus_utc_ns(around.on_day);
        const Nanoseconds end =
            Nanoseconds{mjd + 1} * NANOSECONDS_PER_DAY + tai_minus_utc_ns(around.on_next_day);
        if (tai < start) {
            --mjd;
        } else if (tai >= end) {
            ++mjd;
        } else {
            return {mjd, static_cast<std::int64_t>(tai - start)};
        }
    }
    // Unreachable with a table whose offsets change by less than a day.
    return {mjd, 0};
}

UtcReading utc_of_tai(Nanoseconds tai) { return utc_of_tai(compiled_time_tables(), tai); }

UtcDay held_utc_day(const UtcReading& utc) {
    if (utc.nanosecond_of_day < NANOSECONDS_PER_DAY) return {utc.mjd, utc.nanosecond_of_day};
    return {utc.mjd, NANOSECONDS_PER_DAY - 1};
}

void julian_date_of(const ScaleReading& reading, double& jd1, double& jd2) {
    const UtcDay day = utc_day_of(reading.count);
    jd1 = static_cast<double>(day.mjd) + MJD_OFFSET;
    jd2 = (static_cast<double>(day.nanosecond_of_day) + reading.sub_nanosecond) /
          static_cast<double>(NANOSECONDS_PER_DAY);
}

bool reading_of_tai(TimeScale scale, Nanoseconds tai, ScaleReading& out) {
    const ScaleReading tt{tai + TT_MINUS_TAI_NS, 0.0};
    switch (scale) {
        case TimeScale::utc:
            return false;
        case TimeScale::tai:
            out = {tai, 0.0};
            return true;
        case TimeScale::tt:
            out = tt;
            return true;
        case TimeScale::gps:
            out = {tai - TAI_MINUS_GPS_NS, 0.0};
            return true;
        case TimeScale::gst:
            out = {tai - TAI_MINUS_GST_NS, 0.0};
            return true;
        case TimeScale::bdt:
            out = {tai - TAI_MINUS_BDT_NS, 0.0};
            return true;
        case TimeScale::tdb:
            return shifted(tt.count, tdb_minus_tt_ns(tt), out);
        case TimeScale::tcg:
            return shifted(tt.count, tcg_minus_tt(days_since_t0(tt)) * 1e9, out);
        case TimeScale::tcb: {
            ScaleReading tdb{};
            if (!reading_of_tai(TimeScale::tdb, tai, tdb)) return false;
            return shifted(tdb.count,
                           tdb.sub_nanosecond + tcb_minus_tdb(days_since_t0(tdb)) * 1e9, out);
        }
    }
    return false;
}

bool tai_of_reading(TimeScale scale, const ScaleReading& reading, Nanoseconds& out) {
    ScaleReading tt{};
    switch (scale) {
        case TimeScale::utc:
            return false;
        case TimeScale::tai:
            out = reading.count;
            return true;
        case TimeScale::tt:
            out = reading.count - TT_MINUS_TAI_NS;
            return true;
        case TimeScale::gps:
            out = reading.count + TAI_MINUS_GPS_NS;
            return true;
        case TimeScale::gst:
            out = reading.count + TAI_MINUS_GST_NS;
            return true;
        case TimeScale::bdt:
            out = reading.count + TAI_MINUS_BDT_NS;
            return true;
        case TimeScale::tcg:
            if (!shifted(reading.count,
                         reading.sub_nanosecond + tt_minus_tcg(days_since_t0(reading)) * 1e9, tt)) {
                return false;
            }
            break;
        case TimeScale::tdb:
        case TimeScale::tcb: {
            ScaleReading tdb = reading;
            if (scale == TimeScale::tcb &&
                !shifted(reading.count,
                         reading.sub_nanosecond + tdb_minus_tcb(days_since_t0(reading)) * 1e9,
                         tdb)) {
                return false;
            }
            tt = tdb;
            for (int step = 0; step < 2; ++step) {
                if (!shifted(tdb.count, tdb.sub_nanosecond - tdb_minus_tt_ns(tt), tt)) return false;
            }
            break;
        }
    }
    // The nearest nanosecond of TT; a half rounds up.
    out = tt.count + (tt.sub_nanosecond >= 0.5 ? 1 : 0) - TT_MINUS_TAI_NS;
    return true;
}

}  // namespace epochra
