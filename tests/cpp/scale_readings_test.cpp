// The scales beyond UTC, TAI and TT, UTC's leap-second days both ways, and
// ISO 8601 text.  Reference values are ERFA's (pyerfa 2.0.1.5): dtdb with
// u = v = 0, tttcg, tdbtcb and dtf2d.  The whole comparison against ERFA over
// 10^4 instants runs in tests/test_numpy_scales.py.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "time/coordinate_times.hpp"
#include "time/iso_text.hpp"
#include "time/quasi_julian_dates.hpp"
#include "time/scale_readings.hpp"
#include "time/time_tables.hpp"

namespace epochra {
namespace {

// One second in nanoseconds, the unit of the counts below.
constexpr std::int64_t S = 1000000000;
// A day of 86400 s; a UTC day that ends in a leap second lasts DAY + S.
constexpr std::int64_t DAY = NANOSECONDS_PER_DAY;

// 2017-01-01, the day after the last leap second (TAI - UTC 36 s -> 37 s).
constexpr std::int64_t MJD_2017 = 57754;

TEST(TdbMinusTt, MatchesErfaDtdbAtTheGeocentre) {
    // Same series; only the order of the additions differs from ERFA's.
    struct Case { double jd1, jd2, erfa; };
    // Each date is the sum jd1 + jd2: J2000, the start of 1900, 06:00 on 2100-01-01 and noon on
    // MJD 60000. The differences are in seconds, the largest about 1.3 ms.
    const Case cases[] = {
        {2451545.0, 0.0, -9.930719894379447e-05},
        {2415020.5, 0.0, -1.8460232010485015e-05},
        {2488069.5, 0.25, -8.27843811516453e-05},
        {2460000.5, 0.5, 0.0012929529285265954},
    };
    for (const Case& c : cases) EXPECT_NEAR(tdb_minus_tt(c.jd1, c.jd2), c.erfa, 1e-15) << c.jd1;
}

TEST(CoordinateTimes, TcgAndTcbMatchErfa) {
    // erfa.tttcg(2451545.0, 0.0) and erfa.tdbtcb(2460000.5, 0.5).  The TDB
    // instant is taken to the nearest nanosecond of TAI on the way: 0.5 ns.
    struct Case { TimeScale from, to; std::int64_t mjd; double erfa_jd2; };
    // At J2000 TCG is ahead of TT by 5.85e-6 day, about 0.506 s; at noon on MJD 60000 TCB is ahead
    // of TDB by 2.61e-4 day, about 22.6 s.
    const Case cases[] = {
        {TimeScale::tt, TimeScale::tcg, 51544, 0.5 + 5.85455192154085e-06},
        {TimeScale::tdb, TimeScale::tcb, 60000, 0.5002613641210716},
    };
    for (const Case& c : cases) {
        Nanoseconds tai = 0;
        // Noon of the day in the scale c.from, as a count of nanoseconds from MJD 0 with no
        // fraction left over. TAI is the hub: a reading goes to TAI first and from there to the
        // other scale.
        ASSERT_TRUE(tai_of_reading(c.from, {Nanoseconds{c.mjd} * DAY + DAY / 2, 0.0}, tai));
        ScaleReading r{};
        ASSERT_TRUE(reading_of_tai(c.to, tai, r));
        double jd1 = 0.0, jd2 = 0.0;
        julian_date_of(r, jd1, jd2);
        // jd1 holds the midnight that starts the day and is exact; the offset between the scales
        // shows only in jd2.
        EXPECT_EQ(jd1, static_cast<double>(c.mjd) + MJD_OFFSET);
        // Days become seconds, so the tolerance is one nanosecond, which leaves room for the
        // rounding to TAI.
        EXPECT_NEAR(jd2 * 86400.0, c.erfa_jd2 * 86400.0, 1e-9) << time_scale_name(c.to);
    }
}

TEST(ScaleReadings, FixedOffsetsAreExact) {
    const Nanoseconds tai = Nanoseconds{MJD_2017} * DAY + 12345;
    struct Case { TimeScale scale; Nanoseconds expected; };
    // TT's 32.184 s is formed in integers, 32184 * 1000000 ns, so no rounding enters the expected
    // counts.
    const Case cases[] = {
        {TimeScale::tai, tai},
        {TimeScale::tt, tai + 32184 * (S / 1000)},
        {TimeScale::gps, tai - 19 * S},
        {TimeScale::gst, tai - 19 * S},
        {TimeScale::bdt, tai - 33 * S},
    };
    for (const Case& c : cases) {
        ScaleReading r{};
        ASSERT_TRUE(reading_of_tai(c.scale, tai, r));
        EXPECT_TRUE(r.count == c.expected) << time_scale_name(c.scale);
        // These offsets are whole nanoseconds, so nothing may be left in the fraction.
        EXPECT_EQ(r.sub_nanosecond, 0.0);
    }
}

TEST(ScaleReadings, EveryScaleGoesBackToTheSameNanosecond) {
    const Nanoseconds instants[] = {
        Nanoseconds{15020} * DAY,                      // 1900-01-01
        Nanoseconds{51544} * DAY + DAY / 2,             // J2000
        Nanoseconds{MJD_2017} * DAY + 36 * S - 1,       // within the leap second, in TAI
        Nanoseconds{88069} * DAY + 86399 * S + 999999999,  // 2100-01-01, the last nanosecond
    };
    for (TimeScale scale : {TimeScale::tai, TimeScale::tt, TimeScale::gps, TimeScale::gst,
                            TimeScale::bdt, TimeScale::tdb, TimeScale::tcg, TimeScale::tcb}) {
        for (Nanoseconds tai : instants) {
            ScaleReading r{};
            Nanoseconds back = 0;
            ASSERT_TRUE(reading_of_tai(scale, tai, r));
            // The whole reading goes back, fraction included: where an offset is not a whole
            // number of nanoseconds, the count alone does not say which instant it came from.
            ASSERT_TRUE(tai_of_reading(scale, r, back));
            EXPECT_TRUE(back == tai) << time_scale_name(scale) << " "
                                     << static_cast<long long>(back - tai);
        }
    }
}

TEST(UtcOfTai, RunsThroughTheLeapSecond) {
    // TAI - UTC is 36 s on 2016-12-31 and 37 s from 2017-01-01.
    const Nanoseconds midnight_tai = Nanoseconds{MJD_2017} * DAY;
    struct Case { Nanoseconds after_tai_midnight; std::int64_t mjd, ns_of_day; };
    // On the old offset 35 s after TAI midnight is 35 - 36 = -1 s, the last ordinary second of the
    // day before. From 36 s to 37 s the day before runs on past DAY, and at 37 s the new offset
    // starts the next day at 0.
    const Case cases[] = {
        {35 * S, MJD_2017 - 1, DAY - S},          // 23:59:59
        {36 * S - 1, MJD_2017 - 1, DAY - 1},      // 23:59:59.999999999
        {36 * S, MJD_2017 - 1, DAY},              // 23:59:60
        {36 * S + S / 2, MJD_2017 - 1, DAY + S / 2},
        {37 * S - 1, MJD_2017 - 1, DAY + S - 1},  // 23:59:60.999999999
        {37 * S, MJD_2017, 0},                    // 2017-01-01T00:00:00
    };
    for (const Case& c : cases) {
        const UtcReading u = utc_of_tai(midnight_tai + c.after_tai_midnight);
        EXPECT_EQ(u.mjd, c.mjd);
        EXPECT_EQ(u.nanosecond_of_day, c.ns_of_day);
    }
    EXPECT_EQ(utc_day_length(MJD_2017 - 1), DAY + S);
    EXPECT_EQ(utc_day_length(MJD_2017), DAY);
    // Holding the day to 86400 s puts an instant within the leap second on the last nanosecond
    // before it.
    EXPECT_EQ(held_utc_day({MJD_2017 - 1, DAY + S / 2}).nanosecond_of_day, DAY - 1);
}

TEST(ScaleReadings, TakeALeapSecondFromTheTableGiven) {
    // The compiled leap seconds and one more: TAI - UTC 38 s from 2027-07-01.
    constexpr std::int64_t MJD_2027_07_01 = 61587;
    const TimeTables& compiled = compiled_time_tables();
    // The compiled rows are copied into vectors so that one can be added without touching the
    // compiled table.
    std::vector<double> jds(compiled.leap_jds, compiled.leap_jds + compiled.leap_rows);
    std::vector<double> seconds(compiled.tai_minus_utc,
                                compiled.tai_minus_utc + compiled.leap_rows);
    jds.push_back(2461587.5);
    seconds.push_back(38.0);
    TimeTables later = compiled;
    // The pointers are taken after the last push_back, which may move the storage, and the vectors
    // must outlive every use of later.
    later.leap_jds = jds.data();
    later.tai_minus_utc = seconds.data();
    later.leap_rows = static_cast<int>(jds.size());

    const std::int64_t last_day = MJD_2027_07_01 - 1;
    // The added second belongs to the day before the new offset takes effect, and only on the
    // table that has the row.
    EXPECT_EQ(utc_day_length(later, last_day), DAY + S);
    EXPECT_EQ(utc_day_length(compiled, last_day), DAY);
    EXPECT_EQ(tai_of_utc(later, {MJD_2027_07_01, 0}), Nanoseconds{MJD_2027_07_01} * DAY + 38 * S);
    // The old offset of 37 s holds up to the last nanosecond before the leap second.
    EXPECT_EQ(tai_of_utc(later, {last_day, DAY - 1}),
              Nanoseconds{MJD_2027_07_01} * DAY + 37 * S - 1);
    // 00:00:37.5 TAI is 23:59:60.5 UTC on the table given, 00:00:00.5 on the compiled one.
    const Nanoseconds tai = Nanoseconds{MJD_2027_07_01} * DAY + 37 * S + S / 2;
    const UtcReading in_leap = utc_of_tai(later, tai);
    EXPECT_EQ(in_leap.mjd, last_day);
    EXPECT_EQ(in_leap.nanosecond_of_day, DAY + S / 2);
    EXPECT_EQ(utc_of_tai(compiled, tai).mjd, MJD_2027_07_01);
    UtcReading read{};
    const std::string text = "2027-06-30T23:59:60.5";
    // A null result means the text was read; otherwise the result is the reason for refusing it.
    // The same text is refused below on the compiled table, where that day has no second 60.
    EXPECT_EQ(parse_iso_text(later, text.data(), text.size(), true, read), nullptr);
    EXPECT_EQ(read.nanosecond_of_day, DAY + S / 2);
    EXPECT_NE(parse_iso_text(compiled, text.data(), text.size(), true, read), nullptr);
    // ERFA's quasi Julian Date of the day runs over 86401 s there.
    double jd1 = 0.0, jd2 = 0.0;
    quasi_julian_date_of(later, in_leap, jd1, jd2);
    // 86400.5 / 86401, so the fraction stays below 1 even within the leap second.
    EXPECT_EQ(jd2, static_cast<double>(DAY + S / 2) / static_cast<double>(DAY + S));
    UtcReading back{};
    ASSERT_TRUE(utc_of_quasi_julian_date(later, jd1, jd2, back));
    EXPECT_EQ(back.nanosecond_of_day, in_leap.nanosecond_of_day);
}

TEST(QuasiJulianDates, MatchErfaDtf2dOnALeapSecondDay) {
    // erfa.dtf2d("UTC", 2016, 12, 31, 23, 59, 60.5) and (..., 12, 0, 0).
    struct Case { std::int64_t ns_of_day; double jd2; };
    // The day lasts 86401 s, so noon is 43200 / 86401, a little under one half, and 23:59:60.5 is
    // 86400.5 / 86401.
    const Case cases[] = {{DAY + S / 2, 0.9999942130299417}, {DAY / 2, 0.4999942130299418}};
    for (const Case& c : cases) {
        double jd1 = 0.0, jd2 = 0.0;
        quasi_julian_date_of({MJD_2017 - 1, c.ns_of_day}, jd1, jd2);
        EXPECT_EQ(jd1, 2457753.5);
        EXPECT_NEAR(jd2, c.jd2, 2e-16);
        UtcReading back{};
        // The way back starts from ERFA's fraction, not the one just computed. A difference of
        // 2e-16 day is about 0.02 ns, so rounding to the nearest nanosecond still finds the same
        // one.
        ASSERT_TRUE(utc_of_quasi_julian_date(jd1, c.jd2, back));
        EXPECT_EQ(back.mjd, MJD_2017 - 1);
        EXPECT_EQ(back.nanosecond_of_day, c.ns_of_day);
    }
}

TEST(IsoText, ReadsTheFormsItAccepts) {
    struct Case { const char* text; std::int64_t mjd, ns_of_day; };
    // Day 366 of 2016 is December 31, as 2016 is a leap year. MJD 0 is 1858-11-17, and earlier
    // dates count down from it into negative days, as far as year 0 here.
    const Case cases[] = {
        {"2017-01-01T00:00:00", MJD_2017, 0},
        {"2017-01-01 00:00:00Z", MJD_2017, 0},
        {"2017-01-01", MJD_2017, 0},
        {"2017-001T12:00:00.5", MJD_2017, DAY / 2 + S / 2},
        {"2016-366T00:00:00", MJD_2017 - 1, 0},
        {"2017-01-01T00:00:00.000000001", MJD_2017, 1},
        {"2016-12-31T23:59:60.25Z", MJD_2017 - 1, DAY + S / 4},
        {"1858-11-17T00:00:00", 0, 0},
        {"0000-03-01T00:00:00", -678881, 0},
    };
    for (const Case& c : cases) {
        UtcReading r{};
        const char* why = parse_iso_text(c.text, std::string(c.text).size(), true, r);
        // The reason is streamed only when the check fails, and then it is not null.
        EXPECT_EQ(why, nullptr) << c.text << ": " << why;
        EXPECT_EQ(r.mjd, c.mjd) << c.text;
        EXPECT_EQ(r.nanosecond_of_day, c.ns_of_day) << c.text;
    }
}

TEST(IsoText, RefusesWithAReason) {
    struct Case { const char* text; bool leap_allowed; const char* why; };
    // Second 60 needs the right day, the last minute of that day and the caller's leave; lacking
    // any of these gives the same reason. Ten fraction digits are refused, not rounded, since a
    // reading holds whole nanoseconds.
    const Case cases[] = {
        {"2017-13-01", true, "month out of range"},
        {"2017-02-29", true, "day out of range for the month"},
        {"2017-366T00:00:00", true, "day of the year out of range"},
        {"2017-01-01T24:00:00", true, "hour out of range"},
        {"2017-01-01T00:60:00", true, "minute out of range"},
        {"2017-06-30T23:59:60", true, "second 60 on a day without a leap second"},
        {"2016-12-31T23:58:60", true, "second 60 on a day without a leap second"},
        {"2016-12-31T23:59:60", false, "second 60 on a day without a leap second"},
        {"2017-01-01T00:00:00.", true, "expected digits after the decimal point"},
        {"2017-01-01T00:00:00.1234567890", true, "more than 9 fraction digits"},
        {"2017-01-01T00:00", true, "expected a time hh:mm:ss"},
        {"2017-01-01T00:00:00+01:00", true, "unexpected text after the date and time"},
        {"17-01-01", true, "expected a date YYYY-MM-DD or YYYY-DDD"},
        {"", true, "expected a date YYYY-MM-DD or YYYY-DDD"},
    };
    for (const Case& c : cases) {
        UtcReading r{};
        const char* why = parse_iso_text(c.text, std::string(c.text).size(), c.leap_allowed, r);
        // Asserted because a std::string must not be built from a null pointer on the next line.
        ASSERT_NE(why, nullptr) << c.text;
        EXPECT_EQ(std::string(why), c.why) << c.text;
    }
}

TEST(IsoText, WritesTheLeapSecondAsSixty) {
    // A quarter second past DAY is written as 60.25 on the same date, not as the start of the
    // next, and the fraction is padded to nine digits.
    EXPECT_EQ(iso_text_of({MJD_2017 - 1, DAY + S / 4}), "2016-12-31T23:59:60.250000000");
    EXPECT_EQ(iso_text_of({MJD_2017, 1}), "2017-01-01T00:00:00.000000001");
}

}  // namespace
}  // namespace epochra
