#ifndef EPOCHRA_TIME_SCALE_READINGS_HPP
#define EPOCHRA_TIME_SCALE_READINGS_HPP

// One instant read on each time scale, in whole nanoseconds where the scale
// allows it.
//
// A reading is a count of nanoseconds since 00:00 of MJD 0 on the scale's own
// clock, every day 86400 s long.  TAI, TT, GPS, GST and BDT differ from one
// another by whole nanoseconds, so their readings are exact:
//   TT  = TAI + 32.184 s
//   GPS = TAI - 19 s   (GPS time began at 1980-01-06T00:00:00 UTC, when TAI - UTC was 19 s)
//   GST = TAI - 19 s   (Galileo System Time, aligned with GPS time at its start)
//   BDT = TAI - 33 s   (BeiDou time began at 2006-01-01T00:00:00 UTC, TAI - UTC 33 s)
// TDB, TCG and TCB are not (time/coordinate_times.hpp): their reading keeps
// the part of a nanosecond left over beside the whole count.
//
// UTC is not a reading of this kind: a day that ends with a leap second has
// 86401 s.  UtcReading keeps the time into such a day up to 86401 s.  Which
// days those are is read from a leap-second table: the one the instants carry
// (time/time_tables.hpp), which may hold a leap second announced after the
// build; the overloads without a table read the compiled one.

#include <array>
#include <cstddef>
#include <cstdint>

#include "time/calendar.hpp"
#include "time/exact_instants.hpp"
#include "time/time_tables.hpp"

namespace epochra {

enum class TimeScale { utc, tai, tt, gps, gst, bdt, tdb, tcg, tcb };
inline constexpr int TIME_SCALE_COUNT = static_cast<int>(TimeScale::tcb) + 1;

struct TimeScaleInfo {
    TimeScale scale;
    const char* name;  // lower case, as the arguments `scale` spell it
    // What the scale is, for the scales whose Julian Dates are read on
    // demand (jd_gps ...); null for UTC, TAI and TT, whose Julian Dates are
    // quantity columns of their own.
    const char* description;
};

// One entry per scale, in the order of the enum (checked below).
inline constexpr std::array<TimeScaleInfo, TIME_SCALE_COUNT> TIME_SCALES = {{
    {TimeScale::utc, "utc", nullptr},
    {TimeScale::tai, "tai", nullptr},
    {TimeScale::tt, "tt", nullptr},
    {TimeScale::gps, "gps", "GPS time, TAI - 19 s"},
    {TimeScale::gst, "gst", "Galileo System Time, TAI - 19 s"},
    {TimeScale::bdt, "bdt", "BeiDou time, TAI - 33 s"},
    {TimeScale::tdb, "tdb", "TDB, TT + the series of Fairhead & Bretagnon (1990) at the geocentre"},
    {TimeScale::tcg, "tcg", "TCG, geocentric coordinate time (IAU 2000)"},
    {TimeScale::tcb, "tcb", "TCB, barycentric coordinate time (IAU 2006)"},
}};

constexpr bool time_scale_table_complete() {
    for (int k = 0; k < TIME_SCALE_COUNT; ++k) {
        const TimeScaleInfo& s = TIME_SCALES[static_cast<std::size_t>(k)];
        if (static_cast<int>(s.scale) != k || s.name == nullptr) return false;
    }
    return true;
}
static_assert(time_scale_table_complete(), "TIME_SCALES: one entry per TimeScale, in order");

// The scale of a lower-case name ("tdb"); false for any other text.
bool time_scale_from_name(const char* name, TimeScale& out);
const char* time_scale_name(TimeScale scale);

inline constexpr Nanoseconds TT_MINUS_TAI_NS = 32184000000;
inline constexpr Nanoseconds TAI_MINUS_GPS_NS = 19000000000;
inline constexpr Nanoseconds TAI_MINUS_GST_NS = 19000000000;
inline constexpr Nanoseconds TAI_MINUS_BDT_NS = 33000000000;

struct ScaleReading {
    Nanoseconds count;      // whole nanoseconds since 00:00 of MJD 0 on the scale
    double sub_nanosecond;  // the rest, in [-0.5, 0.5]; 0 on the exact scales
};

// TAI of a UTC instant given as its UTC day and time into it (a day of 86400 s,
// as the calendar fields count it): TAI - UTC of that day added, exactly.
Nanoseconds tai_of_utc(const TimeTables& tables, const UtcDay& utc);
Nanoseconds tai_of_utc(const UtcDay& utc);

// UTC of a TAI instant.  On a day that ends with a leap second the time into
// the day runs to 86401 s: 23:59:60.5 is nanosecond_of_day 86400.5e9.
struct UtcReading {
    std::int64_t mjd;
    std::int64_t nanosecond_of_day;
};
UtcReading utc_of_tai(const TimeTables& tables, Nanoseconds tai);
UtcReading utc_of_tai(Nanoseconds tai);

// Length of the UTC day with Modified Julian Date mjd, in nanoseconds:
// 86400e9, or 86401e9 on a day that ends with a leap second.
std::int64_t utc_day_length(const TimeTables& tables, std::int64_t mjd);
std::int64_t utc_day_length(std::int64_t mjd);

// The instant as the calendar fields can hold it: a reading within a leap
// second becomes the last nanosecond of its day, 23:59:59.999999999.
UtcDay held_utc_day(const UtcReading& utc);

// The reading on `scale` (not utc) of the TAI instant; false when the offset
// cannot be represented (dates tens of millions of years away).
bool reading_of_tai(TimeScale scale, Nanoseconds tai, ScaleReading& out);

// The TAI instant, to the nearest nanosecond, of a reading on `scale` (not
// utc).  A TDB or TCB reading is turned into TT by iteration: TT = TDB -
// (TDB - TT)(TT), started from TT = TDB.  TDB - TT (at most 1.7 ms) changes
// by at most 4e-10 s per second, so the first step is within 1e-12 s of the
// answer and the second within 1e-21 s.
bool tai_of_reading(TimeScale scale, const ScaleReading& reading, Nanoseconds& out);

// The reading as a two-part Julian Date: jd1 the day (a whole number plus one
// half), jd2 the fraction of the day, with the part of a nanosecond.
void julian_date_of(const ScaleReading& reading, double& jd1, double& jd2);

}  // namespace epochra

#endif  // EPOCHRA_TIME_SCALE_READINGS_HPP
