// The IAU 2006/2000A steps against pyerfa 2.0.1.5 (ERFA 2.0.1), whose values
// below were computed with the same two-part dates.  The tolerances are far
// above what the two evaluations differ by (below 1e-18 rad for X, Y and s,
// tools/check_cip_chain.py) and far below a fault: one unit of the smallest
// nutation amplitude is 5e-13 rad, a wrong rotation sign 1e-9 or more.

#include <gtest/gtest.h>

#include <Eigen/Core>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "eigen_checks.hpp"
#include "frames/iau2006/celestial_to_terrestrial.hpp"
#include "frames/iau2006/cip_coordinates.hpp"
#include "frames/iau2006/earth_rotation_angle.hpp"
#include "frames/iau2006/frame_bias_2006.hpp"
#include "frames/iau2006/nutation_2006a.hpp"
#include "frames/iau2006/terrestrial_intermediate.hpp"

namespace {

using namespace epochra::iau2006;

constexpr double ANGLE_TOLERANCE = 1e-15;   // radians
constexpr double MATRIX_TOLERANCE = 1e-14;  // per entry

struct SeriesCase {
    double tt1, tt2;
    double x, y, s;       // erfa.xys06a
    double dpsi, deps;    // erfa.nut06a
    double s_prime;       // erfa.sp00
};

const SeriesCase SERIES_CASES[] = {
    {2451545.0, 0.0, -2.694638014904722e-05, -2.8004721164764934e-05, -1.0133965177563803e-08,
     -6.754425598969512e-05, -2.7970831192374137e-05, -0.0},
    {2455197.5, 0.3125, 0.0010035034112548936, 1.254430399444395e-05, 7.739451331307003e-09,
     8.00272522057046e-05, 1.3748822322091913e-05, -2.2788192553815896e-11},
    {2460676.5, 0.75, 0.002429993002611971, 3.456857861949825e-05, -4.2755221396659106e-08,
     1.438278023347554e-06, 4.142779240428057e-05, -5.6971846063707135e-11},
    {2448622.5, 0.123456789, -0.0007443659520973413, 4.391883486387638e-06,
     1.34915761516839e-08, 8.337001426643604e-05, 5.052283290530074e-06,
     1.823134348709307e-11},
};

TEST(Iau2006Series, CipCioNutationAndTioLocatorMatchErfa) {
    for (const SeriesCase& c : SERIES_CASES) {
        SCOPED_TRACE(testing::Message() << "TT " << c.tt1 << " + " << c.tt2);
        const CipCoordinates cip = cip_xys_06a(c.tt1, c.tt2);
        EXPECT_NEAR(cip.x, c.x, ANGLE_TOLERANCE);
        EXPECT_NEAR(cip.y, c.y, ANGLE_TOLERANCE);
        EXPECT_NEAR(cip.s, c.s, ANGLE_TOLERANCE);
        const NutationAngles n = nutation_2006a(c.tt1, c.tt2);
        EXPECT_NEAR(n.dpsi, c.dpsi, ANGLE_TOLERANCE);
        EXPECT_NEAR(n.deps, c.deps, ANGLE_TOLERANCE);
        EXPECT_NEAR(tio_locator(c.tt1, c.tt2), c.s_prime, 1e-20);
    }
}

TEST(Iau2006Series, TheSplitOfTheDateDoesNotMatter) {
    // The same TT instant split three ways gives X, Y, s within rounding.
    const CipCoordinates a = cip_xys_06a(2460676.5, 0.75);
    const CipCoordinates b = cip_xys_06a(2451545.0, 9132.25);
    const CipCoordinates c = cip_xys_06a(2400000.5, 60676.75);
    for (const CipCoordinates& other : {b, c}) {
        EXPECT_NEAR(other.x, a.x, 1e-17);
        EXPECT_NEAR(other.y, a.y, 1e-17);
        EXPECT_NEAR(other.s, a.s, 1e-20);
    }
}

struct RotationCase {
    double ut1_1, ut1_2;
    double era;  // erfa.era00
};

const RotationCase ROTATION_CASES[] = {
    {2451545.0, 0.0, 4.894961212823756},
    {2460676.5, 0.999988425925926, 1.7725679295061738},  // one second before midnight
    {2400000.5, 60676.25, 3.3305355427711305},
    {2454000.0, 0.5, 0.011023355987838102},
};

TEST(Iau2006Rotation, EarthRotationAngleMatchesErfa) {
    for (const RotationCase& c : ROTATION_CASES) {
        SCOPED_TRACE(testing::Message() << "UT1 " << c.ut1_1 << " + " << c.ut1_2);
        const double era = earth_rotation_angle(c.ut1_1, c.ut1_2);
        EXPECT_GE(era, 0.0);
        EXPECT_LT(era, 6.283185307179586);
        EXPECT_NEAR(era, c.era, 1e-13);
    }
}

TEST(Iau2006Matrices, FrameBiasMatchesErfaBp06) {
    Eigen::Matrix3d expected;
    // clang-format off
    expected << 0.9999999999999941, -7.078368960971556e-08, 8.056213977613186e-08,
                7.078368694637676e-08, 0.9999999999999969, 3.3059437354321375e-08,
                -8.056214211620057e-08, -3.305943169218395e-08, 0.9999999999999962;
    // clang-format on
    EXPECT_TRUE(epochra_test::matrices_match(frame_bias_2006(), expected, MATRIX_TOLERANCE));
}

TEST(Iau2006Matrices, GcrsToItrsMatchesErfaChainWithPoleAndOffsets) {
    // erfa.c2tcio(c2ixys(X + dX, Y + dY, s), era00(UT1), pom00(xp, yp, sp00(TT))),
    // X, Y, s from xys06a(TT); pole 100 and 300 mas, offsets 0.2 and -0.1 mas.
    const EarthOrientationInputs at{2460676.5, 0.75, 2460676.5, 0.7499,
                                    4.84813681109536e-07, 1.454441043328608e-06,
                                    9.696273622190722e-10, -4.848136811095361e-10};
    Eigen::Matrix3d expected;
    // clang-format off
    expected << 0.9806721045645399, 0.19564384609374347, -0.0023893125797071883,
                -0.19564335447757902, 0.98067501456745, 0.0004400589646597718,
                0.0024292339772646063, 3.5899576984001304e-05, 0.999997048762397;
    // clang-format on
    EXPECT_TRUE(epochra_test::matrices_match(gcrs_to_itrs(at), expected, MATRIX_TOLERANCE));
    const IntermediateMatrices steps = intermediate_matrices(at);
    EXPECT_TRUE(epochra_test::matrices_match(
        steps.tirs_to_itrs * steps.cirs_to_tirs * steps.gcrs_to_cirs, expected, MATRIX_TOLERANCE));
}

// The Earth rotation angle reduces 2 pi turns by remainder_of_two_pi, in
// whole numbers below 2048 radians: fmod's bits, sign of zero included.
std::uint64_t bits_of(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

void expect_fmod_bits(double v) {
    const double mine = remainder_of_two_pi(v);
    const double theirs = std::fmod(v, 6.283185307179586476925287);
    if (std::isnan(theirs)) {
        EXPECT_TRUE(std::isnan(mine)) << v;
    } else {
        ASSERT_EQ(bits_of(mine), bits_of(theirs)) << v;
    }
}

TEST(RemainderOfTwoPi, MatchesFmodOverEveryExponentItHandles) {
    std::mt19937_64 generator(20000101);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int k = 0; k < 400000; ++k) {
        // |v| from below 4 to past 2^11, every binade alike.
        const double v = std::ldexp(unit(generator), 1 + k % 12);
        expect_fmod_bits(v);
    }
}

TEST(RemainderOfTwoPi, MatchesFmodAtWholeTurnsAndTheEnds) {
    const double two_pi = 6.283185307179586476925287;
    const double inf = std::numeric_limits<double>::infinity();
    for (int n = -330; n <= 330; ++n) {
        double below = n * two_pi, above = n * two_pi;
        for (int k = 0; k < 50; ++k) {
            expect_fmod_bits(below);
            expect_fmod_bits(above);
            below = std::nextafter(below, -inf);
            above = std::nextafter(above, inf);
        }
    }
    for (double v : {0.0, -0.0, 4.0, -4.0, two_pi, -two_pi, 2048.0, -2048.0,
                     std::nextafter(2048.0, 0.0), std::nextafter(4.0, 0.0), 1e300, -1e300,
                     5e-324, inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
        expect_fmod_bits(v);
    }
}

}  // namespace
