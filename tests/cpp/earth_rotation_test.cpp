// gmst reduces its polynomial (seconds of time) to within a day by an exact
// truncated division with one fix-up step instead of the library's fmod, and
// hands seconds beyond 2^52 to fmod.  The result must be fmod's bit for bit,
// sign of zero included: on both sides of the hand-off, where the division
// rounds across a whole number of days, and over the supported dates.

#include "time/earth_rotation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "frames/fundamental_arguments.hpp"
#include "util/angles.hpp"

namespace {

// The polynomial of gmst, seconds of time.
double seconds_of_time(double jd_ut1) {
    const double tu = (jd_ut1 - 2451545.0) / 36525.0;
    return ((3164400184.812866 * tu + 67310.54841) + (tu * tu) * 0.093104) -
           std::pow(tu, 3) * 6.2e-6;
}

// gmst as the formula states it, with the library's fmod.
double gmst_with_fmod(double jd_ut1) {
    const double g = std::fmod(seconds_of_time(jd_ut1), 86400.0);
    return ((g / 86400.0) * 2) * epochra::PI;
}

std::uint64_t bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

void expect_same_bits_near(double jd, int steps) {
    double below = jd, above = jd;
    for (int k = 0; k < steps; ++k) {
        ASSERT_EQ(bits(epochra::gmst_iau1982(below)), bits(gmst_with_fmod(below))) << below;
        ASSERT_EQ(bits(epochra::gmst_iau1982(above)), bits(gmst_with_fmod(above))) << above;
        below = std::nextafter(below, -1e300);
        above = std::nextafter(above, 1e300);
    }
}

// The Julian Date in [low, high] where condition first holds, by bisection
// (the condition is false at low, true at high).
template <typename Condition>
double boundary(double low, double high, Condition condition) {
    for (int k = 0; k < 200; ++k) {
        const double middle = low + (high - low) / 2;
        if (middle == low || middle == high) break;
        (condition(middle) ? high : low) = middle;
    }
    return high;
}

TEST(GmstDayRemainder, MatchesFmodOverTheSupportedDates) {
    std::mt19937_64 generator(19720101);
    std::uniform_real_distribution<double> jd(2441317.5, 2462867.5);  // 1972 .. 2031
    for (int k = 0; k < 1000000; ++k) {
        const double x = jd(generator);
        ASSERT_EQ(bits(epochra::gmst_iau1982(x)), bits(gmst_with_fmod(x))) << x;
    }
}

TEST(GmstDayRemainder, MatchesFmodWhereTheDayTurns) {
    // Where the polynomial crosses a whole number of days the truncated
    // quotient may round to the next day; the fix-up must bring it back.
    // Sidereal midnights between 1999-12-31 (P = 0) and 2000-01-10.
    for (double start = 2451543.0; start < 2451555.0; start += 0.997) {
        const double end = start + 0.997;
        const double turns = std::floor(seconds_of_time(end) / 86400.0);
        const double jd = boundary(start, end, [turns](double x) {
            return seconds_of_time(x) >= turns * 86400.0;
        });
        expect_same_bits_near(jd, 300);
    }
}

TEST(GmstDayRemainder, MatchesFmodAcrossTheHandOff) {
    // |P| = 2^52 s, after and before J2000 (about 1.4 million centuries away).
    const double limit = 4503599627370496.0;
    const double j2000 = 2451545.0;
    const double later = boundary(j2000, j2000 + 36525.0 * 2e6,
                                  [limit](double x) { return seconds_of_time(x) >= limit; });
    expect_same_bits_near(later, 2000);
    const double earlier = boundary(j2000, j2000 - 36525.0 * 2e6,
                                    [limit](double x) { return seconds_of_time(x) <= -limit; });
    expect_same_bits_near(earlier, 2000);
}

TEST(GmstDayRemainder, MatchesFmodForNonFiniteAndFarDates) {
    // Infinite and NaN seconds give NaN, as from fmod; far dates go to fmod.
    const double inf = std::numeric_limits<double>::infinity();
    for (double x : {inf, -inf, std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300, 2451545.0,
                     2451544.2230}) {
        const double mine = epochra::gmst_iau1982(x);
        const double theirs = gmst_with_fmod(x);
        if (std::isnan(theirs)) {
            EXPECT_TRUE(std::isnan(mine)) << x;
        } else {
            EXPECT_EQ(bits(mine), bits(theirs)) << x;
        }
    }
}

TEST(EarthRotation, GivenTheCubeGivesTheSameBits) {
    for (double t = -0.31; t <= 0.31; t += 0.0137) {
        const double t3 = std::pow(t, 3);
        EXPECT_EQ(bits(epochra::mean_obliquity_iau1976(t)),
                  bits(epochra::mean_obliquity_iau1976(t, t3)));
    }
}

TEST(EarthRotation, NodeSineFromSincosGivesTheSameBits) {
    // setup() hands gast the sine of Omega that sincos computed for the
    // nutation series; it must be the sine std::sin gives.
    for (double t = -2.0; t <= 2.0; t += 0.000731) {
        const epochra::FundamentalArguments a = epochra::fundamental_arguments(t, std::pow(t, 3));
        ASSERT_EQ(bits(epochra::phases_of(a).sin_om), bits(std::sin(a.omega))) << t;
    }
}

}  // namespace
