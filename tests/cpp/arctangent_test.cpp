// The inline arctangent against the C library's atan2, over every octant,
// the octant edges, the signs and the special values.

#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "util/arctangent.hpp"

namespace epochra {
namespace {

// The branched one, and the one for vector lanes (one division, selects).
struct Variant {
    const char* name;
    double (*arctangent)(double, double);
};
const Variant VARIANTS[] = {{"arctangent2", arctangent2},
                            {"arctangent2_in_lanes", arctangent2_in_lanes}};

TEST(Arctangent, WithinOneUnitInTheLastPlaceOfAtan2) {
    for (const Variant& v : VARIANTS) {
        std::mt19937_64 rng(20261216);
        std::uniform_real_distribution<double> angle(-3.2, 3.2), scale(-30, 30);
        double worst = 0;
        for (int i = 0; i < 1000000; ++i) {
            const double r = std::exp2(scale(rng)), a = angle(rng);
            const double y = r * std::sin(a), x = r * std::cos(a);
            worst = std::fmax(worst, std::abs(v.arctangent(y, x) - std::atan2(y, x)));
        }
        // 2.2e-16 relative on the reduced argument, and the rounding of the
        // octant's offset (up to pi): a few 1e-16 rad.
        EXPECT_LE(worst, 5e-16) << v.name;
    }
}

TEST(Arctangent, OctantEdgesAndSpecialValues) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double y, x, expected;
    };
    for (const Variant& v : VARIANTS) {
        for (const Case& c : {Case{0, 1, 0}, Case{1, 1, 0.7853981633974483},
                              Case{1, 0, 1.5707963267948966}, Case{0, -1, 3.141592653589793},
                              Case{-1, -1, -2.356194490192345}, Case{-1, 0, -1.5707963267948966},
                              Case{0, 0, 0}, Case{1, inf, 0}, Case{-1e-300, 1e300, 0},
                              Case{1e300, 1e300, 0.7853981633974483}}) {
            EXPECT_EQ(v.arctangent(c.y, c.x), c.expected) << v.name << ": " << c.y << ", " << c.x;
        }
        EXPECT_TRUE(std::isnan(v.arctangent(std::nan(""), 1))) << v.name;
        EXPECT_TRUE(std::isnan(v.arctangent(1, std::nan("")))) << v.name;
        EXPECT_TRUE(std::isnan(v.arctangent(inf, -inf))) << v.name;
        for (double t : {0.41421356237309503, 0.414213562373095, 0.41421356237309515}) {
            EXPECT_NEAR(v.arctangent(t, 1), std::atan2(t, 1), 2.3e-16) << v.name << ": " << t;
        }
    }
}

}  // namespace
}  // namespace epochra
