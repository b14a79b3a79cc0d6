// The elementary frame rotations, which Python reaches only through the frame
// matrices.

#include "frames/rotations.hpp"

#include <gtest/gtest.h>

#include <Eigen/LU>  // determinant
#include <cmath>
#include <iterator>
#include <ostream>
#include <string>
#include <tuple>

#include "eigen_checks.hpp"
#include "util/angles.hpp"

namespace {

using epochra_test::matrices_match;

struct Axis {
    const char* name;
    Eigen::Matrix3d (*rotation)(double);
    int index;  // 0, 1, 2 for x, y, z
};

void PrintTo(const Axis& a, std::ostream* out) { *out << a.name; }

const Axis AXES[] = {{"r1", epochra::r1, 0}, {"r2", epochra::r2, 1}, {"r3", epochra::r3, 2}};

// Both signs, both sides of pi/2 and pi, and one far outside a turn (angles
// are never reduced).
const double ANGLES[] = {0.3, -1.2, epochra::PI / 2, 2.5, epochra::PI, -7.0, 1.0e3};

// Test names such as r2_angle3: the case's name and the angle's place in ANGLES.
template <typename Case>
std::string name_and_angle(const testing::TestParamInfo<std::tuple<Case, double>>& info) {
    return std::string(std::get<0>(info.param).name) + "_angle" +
           std::to_string(info.index % std::size(ANGLES));
}

TEST(ElementaryRotations, AreTheIdentityAtZero) {
    for (const Axis& axis : AXES) {
        SCOPED_TRACE(axis.name);
        EXPECT_TRUE(matrices_match(axis.rotation(0), Eigen::Matrix3d::Identity()));
    }
}

class ElementaryRotation : public testing::TestWithParam<std::tuple<Axis, double>> {
protected:
    Eigen::Matrix3d rotate(double angle) const { return std::get<0>(GetParam()).rotation(angle); }
    double angle() const { return std::get<1>(GetParam()); }
};

// cos(-x) = cos(x) and sin(-x) = -sin(x) hold exactly, so the inverse is the
// transpose bit for bit.
TEST_P(ElementaryRotation, NegativeAngleGivesTheTranspose) {
    EXPECT_TRUE(matrices_match(rotate(-angle()), rotate(angle()).transpose()));
}

// Products of entries below 1 in magnitude: a few units of rounding at most.
TEST_P(ElementaryRotation, TimesItsNegativeIsTheIdentity) {
    EXPECT_TRUE(
        matrices_match(rotate(angle()) * rotate(-angle()), Eigen::Matrix3d::Identity(), 1e-15));
}

TEST_P(ElementaryRotation, HasDeterminantOne) {
    EXPECT_NEAR(rotate(angle()).determinant(), 1.0, 1e-15);
}

TEST_P(ElementaryRotation, LeavesItsOwnAxisUnchanged) {
    const Eigen::Vector3d axis = Eigen::Vector3d::Unit(std::get<0>(GetParam()).index);
    EXPECT_TRUE(matrices_match(rotate(angle()) * axis, axis));
}

INSTANTIATE_TEST_SUITE_P(AxesAndAngles, ElementaryRotation,
                         testing::Combine(testing::ValuesIn(AXES), testing::ValuesIn(ANGLES)),
                         name_and_angle<Axis>);

// Frame rotation by +angle about axis k: the unit vector of the next axis
// (cyclically) has coordinates cos along that axis and -sin along the one
// after it in the turned axes.  glibc's combined sine-and-cosine gives the
// values of sin and cos bit for bit, so the match is exact.
struct ColumnCase {
    const char* name;
    Eigen::Matrix3d (*rotation)(double);
    int unit;  // index of the unit vector rotated
    Eigen::Vector3d (*expected)(double c, double s);
};

void PrintTo(const ColumnCase& c, std::ostream* out) { *out << c.name; }

const ColumnCase COLUMN_CASES[] = {
    {"r3_of_x", epochra::r3, 0, [](double c, double s) { return Eigen::Vector3d(c, -s, 0); }},
    {"r1_of_y", epochra::r1, 1, [](double c, double s) { return Eigen::Vector3d(0, c, -s); }},
    {"r2_of_z", epochra::r2, 2, [](double c, double s) { return Eigen::Vector3d(-s, 0, c); }},
};

class RotatedUnitVector : public testing::TestWithParam<std::tuple<ColumnCase, double>> {};

TEST_P(RotatedUnitVector, HasTheFrameRotationSigns) {
    const ColumnCase& c = std::get<0>(GetParam());
    const double angle = std::get<1>(GetParam());
    const Eigen::Vector3d rotated = c.rotation(angle) * Eigen::Vector3d::Unit(c.unit);
    EXPECT_TRUE(matrices_match(rotated, c.expected(std::cos(angle), std::sin(angle))));
}

INSTANTIATE_TEST_SUITE_P(Cases, RotatedUnitVector,
                         testing::Combine(testing::ValuesIn(COLUMN_CASES),
                                          testing::ValuesIn(ANGLES)),
                         name_and_angle<ColumnCase>);

// cos(pi/2) in doubles is not 0, and stays on the diagonal; the 1 and -1
// are exact.  Correctly rounded it is 6.123233995736766e-17, as glibc gives
// it; mingw-w64's C library gives 6.1230317691118863e-17 (the x87 cosine,
// whose reduction uses a 66-bit pi), and that is what the matrix must hold.
TEST(ElementaryRotations, QuarterTurnAboutZKeepsTheCosineResidue) {
    volatile double quarter_turn = epochra::PI / 2;  // the C library's cosine, not the compiler's
    const double c = std::cos(quarter_turn);
#if defined(__GLIBC__)
    EXPECT_EQ(c, 6.123233995736766e-17);
#endif
    EXPECT_NE(c, 0.0);
    Eigen::Matrix3d expected;
    // clang-format off
    expected << c, 1, 0,
               -1, c, 0,
                0, 0, 1;
    // clang-format on
    EXPECT_TRUE(matrices_match(epochra::r3(epochra::PI / 2), expected));
}

}  // namespace
