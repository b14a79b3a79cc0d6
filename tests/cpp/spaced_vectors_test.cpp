#include "util/spaced_vectors.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "eigen_checks.hpp"

namespace {

using epochra_test::entries;

constexpr double INF = std::numeric_limits<double>::infinity();
const double QUIET_NAN = std::nan("");

struct LinspaceCase {
    double low;
    double high;
    int n;
    std::vector<double> expected;
};

void PrintTo(const LinspaceCase& c, std::ostream* out) {
    *out << "linspace(" << c.low << ", " << c.high << ", " << c.n << ")";
}

class Linspace : public testing::TestWithParam<LinspaceCase> {};

TEST_P(Linspace, GivesTheExpectedValues) {
    const LinspaceCase& c = GetParam();
    EXPECT_EQ(entries(epochra::linspace(c.low, c.high, c.n)), c.expected);
}

const LinspaceCase LINSPACE_CASES[] = {
    {0, 1, 5, {0, 0.25, 0.5, 0.75, 1}},
    // One value is high, not low, whichever end is nearer zero.
    {2, 7, 1, {7}},
    {7, 2, 1, {2}},
    {2, 7, 0, {}},
    {1, 0, 3, {1, 0.5, 0}},
    {-1, 1, 2, {-1, 1}},
    {3, 3, 4, {3, 3, 3, 3}},
    // 0.1 + 2 * ((0.3 - 0.1) / 2) is 0.30000000000000004: the last entry must
    // still be exactly 0.3.
    {0.1, 0.3, 3, {0.1, 0.2, 0.3}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Linspace, testing::ValuesIn(LINSPACE_CASES));

struct Ends {
    double low;
    double high;
    int n;
};

void PrintTo(const Ends& c, std::ostream* out) {
    *out << "linspace(" << c.low << ", " << c.high << ", " << c.n << ")";
}

class LinspaceEnds : public testing::TestWithParam<Ends> {};

// Ends whose step does not add up exactly, in both directions and on both
// sides of zero.
TEST_P(LinspaceEnds, AreExactAndTheSpacingEven) {
    const Ends& c = GetParam();
    const Eigen::VectorXd v = epochra::linspace(c.low, c.high, c.n);
    ASSERT_EQ(v.size(), c.n);
    EXPECT_EQ(v(0), c.low);
    EXPECT_EQ(v(c.n - 1), c.high);
    const double step = (c.high - c.low) / (c.n - 1);
    const double scale = std::max(std::abs(c.low), std::abs(c.high));
    for (int i = 1; i < c.n; ++i)
        EXPECT_NEAR(v(i) - v(i - 1), step, 4 * scale * 1e-16) << "entry " << i;
}

const Ends AWKWARD_ENDS[] = {
    {0.1, 0.7, 7}, {-0.3, -0.1, 3}, {1e-3, 1e3, 11}, {5, -5, 8}, {1.1, 0.1, 6}, {-2.7, 3.3, 9},
};

INSTANTIATE_TEST_SUITE_P(Awkward, LinspaceEnds, testing::ValuesIn(AWKWARD_ENDS));

TEST(Linspace, RefusesANegativeCount) {
    for (int n : {-1, INT_MIN}) {
        SCOPED_TRACE(n);
        EXPECT_THROW(epochra::linspace(0, 1, n), std::invalid_argument);
    }
}

struct ArangeCase {
    double start;
    double stop;
    double step;
    int count;  // (stop - start) / step truncated toward zero
};

void PrintTo(const ArangeCase& c, std::ostream* out) {
    *out << "arange(" << c.start << ", " << c.stop << ", " << c.step << ")";
}

class Arange : public testing::TestWithParam<ArangeCase> {};

// The step only fixes the count: the values are those of linspace over the
// whole of start .. stop.
TEST_P(Arange, IsLinspaceWithTheTruncatedQuotient) {
    const ArangeCase& c = GetParam();
    const Eigen::VectorXd v = epochra::arange(c.start, c.stop, c.step);
    ASSERT_EQ(v.size(), c.count);
    EXPECT_EQ(entries(v), entries(epochra::linspace(c.start, c.stop, c.count)));
}

const ArangeCase ARANGE_CASES[] = {
    {0, 10, 1, 10},     // quotient 10
    {0, 1, 2, 0},       // quotient 0.5
    {0, 3, 2, 1},       // quotient 1.5: the single entry stop
    {0, 1.9999, 1, 1},  // quotient just under 2
    {0, 7.5, 2.5, 3},   // quotient 3
    {0, -3, -1, 3},     // descending
    {1, 0, -0.25, 4},   // descending, fractional step
    {0, -0.5, 1, 0},    // quotient -0.5 truncates to 0
    {5, 5, 1, 0},       // quotient 0
    {0, 1, INF, 0},     // quotient 0
};

INSTANTIATE_TEST_SUITE_P(Cases, Arange, testing::ValuesIn(ARANGE_CASES));

TEST(Arange, RunsFromStartToStopInclusive) {
    const Eigen::VectorXd v = epochra::arange(0, 10, 1);
    ASSERT_EQ(v.size(), 10);
    EXPECT_EQ(v(0), 0.0);
    EXPECT_DOUBLE_EQ(v(1), 10.0 / 9);
    EXPECT_EQ(v(9), 10.0);
    EXPECT_EQ(entries(epochra::arange(0, 3, 2)), std::vector<double>{3});
    EXPECT_EQ(entries(epochra::arange(0, -3, -1)), (std::vector<double>{0, -1.5, -3}));
}

struct BadArange {
    double start;
    double stop;
    double step;
};

void PrintTo(const BadArange& c, std::ostream* out) {
    *out << "arange(" << c.start << ", " << c.stop << ", " << c.step << ")";
}

class ArangeRefuses : public testing::TestWithParam<BadArange> {};

TEST_P(ArangeRefuses, WithInvalidArgument) {
    const BadArange& c = GetParam();
    try {
        epochra::arange(c.start, c.stop, c.step);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("arange"), std::string::npos) << e.what();
    }
}

const BadArange BAD_ARANGES[] = {
    {0, -1, 1},            // count -1
    {0, 10, 0},            // zero step
    {0, 10, -0.0},         // zero step, negative
    {0, 0, 0},             // 0 / 0
    {0, INF, 1},           // infinite quotient
    {0, QUIET_NAN, 1},     // NaN quotient
    {INF, INF, 1},         // inf - inf
    {0, 2147483648.0, 1},  // one past INT_MAX
    {0, -3e9, 1},          // far below int range
    {0, 1e308, 1e-308},    // quotient overflows to inf
};

INSTANTIATE_TEST_SUITE_P(Cases, ArangeRefuses, testing::ValuesIn(BAD_ARANGES));

}  // namespace
