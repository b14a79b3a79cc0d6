#include "util/angle_conversions.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "util/angles.hpp"

// Expected values are the same double operations evaluated by Python's float
// arithmetic, printed with repr (17 significant digits round-trip exactly).
// Where noted, a case tells the written order of operations from another:
// x * pi / 180 against x * (pi / 180) or x / 180 * pi.

namespace {

struct Conversion {
    double x;
    double expected;
};

void PrintTo(const Conversion& c, std::ostream* out) { *out << c.x; }

class DegToRad : public testing::TestWithParam<Conversion> {};

TEST_P(DegToRad, MultipliesByPiThenDividesBy180) {
    EXPECT_EQ(epochra::deg_to_rad(GetParam().x), GetParam().expected);
}

const Conversion DEG_TO_RAD_CASES[] = {
    {0, 0},
    {1, 0.017453292519943295},
    {180, 3.141592653589793},
    {3, 0.05235987755982988},          // not x * (pi / 180)
    {23.4392911, 0.4090928040284035},  // neither of the other orders
    {-9.5, -0.1658062789394613},
    {1e300, 1.7453292519943294e+298},
};

INSTANTIATE_TEST_SUITE_P(Cases, DegToRad, testing::ValuesIn(DEG_TO_RAD_CASES));

class RadToDeg : public testing::TestWithParam<Conversion> {};

TEST_P(RadToDeg, MultipliesBy180ThenDividesByPi) {
    EXPECT_EQ(epochra::rad_to_deg(GetParam().x), GetParam().expected);
}

const Conversion RAD_TO_DEG_CASES[] = {
    {0, 0},
    {3.141592653589793, 180},
    {1, 57.29577951308232},
    {0.1, 5.729577951308232},          // not x * (180 / pi)
    {23.4392911, 1342.9724548085526},  // neither of the other orders
    {-2.5, -143.2394487827058},
};

INSTANTIATE_TEST_SUITE_P(Cases, RadToDeg, testing::ValuesIn(RAD_TO_DEG_CASES));

struct Dms {
    double deg;
    double min;
    double sec;
    double expected;
};

void PrintTo(const Dms& c, std::ostream* out) {
    *out << c.deg << "d " << c.min << "m " << c.sec << "s";
}

class DmsToRad : public testing::TestWithParam<Dms> {};

TEST_P(DmsToRad, AddsThePartsThenConverts) {
    const Dms& c = GetParam();
    EXPECT_EQ(epochra::dms_to_rad(c.deg, c.min, c.sec), c.expected);
}

const Dms DMS_CASES[] = {
    {10, 30, 0, 0.1832595714594046},     // 10.5 degrees
    {-10, 30, 0, -0.1658062789394613},   // -9.5 degrees: the parts are added as signed
    {-10, -30, 0, -0.1832595714594046},  // -10.5 degrees
    {0, 0, 3600, 0.017453292519943295},  // 1 degree
    {12, 0, 0, 0.20943951023931953},
    {23, 26, 21.448, 0.4090928042223289},  // 84381.448 arcseconds, the J2000 mean obliquity
    {10, 59, 59.9, 0.19198573290569512},   // not deg + (min / 60 + sec / 3600)
};

INSTANTIATE_TEST_SUITE_P(Cases, DmsToRad, testing::ValuesIn(DMS_CASES));

TEST(DmsToRad, AgreesWithTheDegreeFormsItIsMadeOf) {
    EXPECT_EQ(epochra::dms_to_rad(10, 30, 0), epochra::deg_to_rad(10.5));
    EXPECT_EQ(epochra::dms_to_rad(-10, 30, 0), epochra::deg_to_rad(-9.5));
    // Arcseconds alone follow the frame models' arcseconds-through-degrees rule.
    for (double arcsec : {0.0, 1.0, -0.5, 84381.448, 5038.7784, -3.2e5}) {
        SCOPED_TRACE(arcsec);
        EXPECT_EQ(epochra::dms_to_rad(0, 0, arcsec), epochra::arcsec_to_rad_via_degrees(arcsec));
    }
}

TEST(AngleConversions, RoundTripReturnsTheAngleToRounding) {
    for (double deg : {0.1, 1.0, 23.4392911, 90.0, 359.999, -720.0, 1e-10, 1e10}) {
        SCOPED_TRACE(deg);
        EXPECT_DOUBLE_EQ(epochra::rad_to_deg(epochra::deg_to_rad(deg)), deg);
    }
}

// Bit for bit the scalar rule, NaN and infinities included.
bool same_double(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

TEST(AngleConversions, VectorFormsApplyTheScalarRuleToEachEntry) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Eigen::VectorXd> inputs = {
        Eigen::VectorXd(0),
        (Eigen::VectorXd(1) << 3).finished(),
        (Eigen::VectorXd(9) << 0, 1, 3, 23.4392911, -9.5, 0.1, inf, -inf, std::nan("")).finished(),
        Eigen::VectorXd::LinSpaced(17, -400, 400),
    };
    for (const Eigen::VectorXd& v : inputs) {
        const Eigen::VectorXd radians = epochra::deg_to_rad(v);
        const Eigen::VectorXd degrees = epochra::rad_to_deg(v);
        ASSERT_EQ(radians.size(), v.size());
        ASSERT_EQ(degrees.size(), v.size());
        for (Eigen::Index i = 0; i < v.size(); ++i) {
            SCOPED_TRACE(v(i));
            EXPECT_TRUE(same_double(radians(i), epochra::deg_to_rad(v(i)))) << radians(i);
            EXPECT_TRUE(same_double(degrees(i), epochra::rad_to_deg(v(i)))) << degrees(i);
        }
    }
}

}  // namespace
