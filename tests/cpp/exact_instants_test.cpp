// The exact nanosecond of a two-part Julian Date, and its day, against
// values worked out in exact rational arithmetic (Python's fractions): the
// nearest nanosecond to jd1 + jd2, a half rounding up, then the UTC day and
// the nanosecond of that day.  Counts beyond 2^63 ns (10^10 days) take the
// 128-bit paths, so a build with the portable 128-bit integer must give
// these same values.

#include "time/exact_instants.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

struct Case {
    double jd1, jd2;
    std::int64_t mjd, nanosecond_of_day;
};

TEST(ExactInstants, TwoPartJulianDatesToTheNanosecond) {
    const Case cases[] = {
        {0x1.2b42c80000000p+21, 0x0.0p+0, 51544, 43200000000000},  // 2451545.0 + 0.0: J2000.0
        {0x1.24f8040000000p+21, 0x0.0p+0, 0, 0},  // 2400000.5 + 0.0: MJD 0
        {0x1.24f8040000000p+21, -0x1.a0fffdbd23e52p-47, -1, 86399999999999},  // 2400000.5 + -1.1574074074074074e-14: 1 ns before MJD 0
        {0x1.2b42c80000000p+21, 0x1.0000000000000p-17, 51544, 43200659179688},  // 2451545.0 + 7.62939453125e-06: a half nanosecond after noon: rounds up
        {0x1.2b42c80000000p+21, -0x1.0000000000000p-17, 51544, 43199340820313},  // 2451545.0 + -7.62939453125e-06: a half nanosecond before noon: rounds up
        {0x1.2a05f20000000p+33, 0x1.3333333333333p-2, 9997599999, 69120000000000},  // 10000000000.0 + 0.3: the largest parts allowed
        {-0x1.2a05f20000000p+33, 0x1.6666666666666p-1, -10002400000, 17280000000000},  // -10000000000.0 + 0.7
        {0x0.0p+0, 0x1.2a05f1fff0419p+33, 9997599999, 32572869873047},  // 0.0 + 9999999999.877
        {-0x1.29b9a6c000000p+33, -0x1.0000000000000p-2, -9992400001, 21600000000000},  // -9990000000.0 + -0.25
        {0x1.2c4b00fcd6e9cp+21, 0x1.02e85c08a69d7p-10, 59999, 53951999918541},  // 2460000.123456789 + 0.000987654321
        {0x1.29ec5c0000000p+21, 0x1.5555555555555p-2, 40587, 28800000000000},  // 2440587.5 + 0.3333333333333333
        {0x1.2a05f20000000p+32, 0x1.2a05f20000000p+32, 9997599999, 43200000000000},  // 5000000000.0 + 5000000000.0
        {0x1.2c270c0000000p+21, -0x0.0p+0, 58849, 0},  // 2458849.5 + -0.0
        {-0x1.28a373ce00000p+31, 0x1.8956b31c94968p-1, -2490783975, 23175900651392},  // -2488383975.0 + 0.7682395908725939
        {-0x1.07930fd800000p+30, 0x1.d3c7de29549c8p-3, -1107911415, 62934499701478},  // -1105511414.0 + 0.22840856135969845
        {-0x1.2cee461600000p+31, -0x1.9c6d77f43c460p-4, -2526790156, 34500355067739},  // -2524390155.0 + -0.10069033486412726
        {-0x1.b444cf4000000p+25, -0x1.28baddcd27fb0p-1, -59582624, 36326821457141},  // -57182622.5 + -0.5795506775793822
        {-0x1.c9b4d10e00000p+30, 0x1.38758bb02c0e6p-1, -1922159428, 52727483709397},  // -1919759427.5 + 0.6102718021920992
        {0x1.82e555ca00000p+30, -0x1.a42eddb8a5760p-1, 1620358769, 15494106819685},  // 1622758770.5 + -0.8206700599573473
        {-0x1.488e0f1c00000p+29, -0x1.5c966f6fbaf70p-4, -691429605, 79046979513358},  // -689029603.5 + -0.08510440378057438
        {-0x1.efe5990000000p+28, 0x1.64242e5afd896p-1, -522385552, 16898849830307},  // -519985552.0 + 0.6955885397026289
        {0x1.21c4475cab047p+21, -0x1.468c1f09e1810p-14, -26232, 36302706120093},  // 2373768.9202480647 + -7.785495486531424e-05
        {0x1.1af9c6b8a74abp+21, 0x1.99f5de8204eaap-11, -81864, 29457628226999},  // 2318136.8401628337 + 0.0007819374588983925
        {0x1.264c4e73e8ab0p+21, 0x1.811049468f1eep-11, 10889, 26553361528594},  // 2410889.8065961227 + 0.0007344505655236236
        {0x1.2326054ef757cp+21, 0x1.3d3ef20c4ea72p-11, -14912, 14183666343177},  // 2385088.6635577064 + 0.0006050984971247132
    };
    for (const Case& c : cases) {
        epochra::Nanoseconds count = 0;
        ASSERT_TRUE(epochra::nanoseconds_of_julian_date(c.jd1, c.jd2, count)) << c.jd1 << " " << c.jd2;
        const epochra::UtcDay day = epochra::utc_day_of(count);
        EXPECT_EQ(day.mjd, c.mjd) << c.jd1 << " + " << c.jd2;
        EXPECT_EQ(day.nanosecond_of_day, c.nanosecond_of_day) << c.jd1 << " + " << c.jd2;
        EXPECT_TRUE(epochra::nanoseconds_of(day) == count);
    }
}

TEST(ExactInstants, PartsBeyondTenBillionDaysOrNotFiniteAreRefused) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    epochra::Nanoseconds count = 0;
    for (const auto& parts : {std::pair<double, double>{1.0000001e10, 0.0}, {0.0, -1.0000001e10},
                              {inf, 0.0}, {0.0, -inf}, {nan, 0.0}, {2451545.0, nan}}) {
        EXPECT_FALSE(epochra::nanoseconds_of_julian_date(parts.first, parts.second, count))
            << parts.first << " + " << parts.second;
    }
}

// The day and the nanosecond of the day of a count on both sides of the
// 64-bit fast path's ends (int64's limits) and of 2^62, and far beyond,
// against Python's exact floor division.
TEST(ExactInstants, DayOfACountAtTheEndsOfSixtyFourBits) {
    using epochra::Nanoseconds;
    const Nanoseconds two62 = Nanoseconds{1} << 62;
    const Nanoseconds two63 = Nanoseconds{1} << 63;
    const Nanoseconds two100 = Nanoseconds{1} << 100;
    const struct {
        Nanoseconds count;
        std::int64_t mjd, nanosecond_of_day;
    } cases[] = {
        {-two63 - 1, -106752, 763145224191},
        {-two63, -106752, 763145224192},
        {-two63 + 1, -106752, 763145224193},
        {-two62 - 1, -53376, 381572612095},
        {-two62, -53376, 381572612096},
        {-two62 + 1, -53376, 381572612097},
        {-1, -1, 86399999999999},
        {0, 0, 0},
        {two62 - 1, 53375, 86018427387903},
        {two62, 53375, 86018427387904},
        {two62 + 1, 53375, 86018427387905},
        {two63 - 1, 106751, 85636854775807},
        {two63, 106751, 85636854775808},
        {two100 + 5, 14671881947085988, 38296703205381},
        {-two100 - 5, -14671881947085989, 48103296794619},
    };
    for (const auto& c : cases) {
        const epochra::UtcDay day = epochra::utc_day_of(c.count);
        EXPECT_EQ(day.mjd, c.mjd) << c.mjd;
        EXPECT_EQ(day.nanosecond_of_day, c.nanosecond_of_day) << c.mjd;
        EXPECT_TRUE(epochra::nanoseconds_of(day) == c.count) << c.mjd;
    }
}

}  // namespace
