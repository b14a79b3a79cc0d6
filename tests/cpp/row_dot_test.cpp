/*
 * Checks epochra::dot, which multiplies two matrices of equal shape entry by entry and sums each
 * row. The accepted cases compare the sums exactly, so they fix the order of the additions as well
 * as the result. The refused cases pair matrices of unequal shape and expect std::invalid_argument
 * with a message that names dot.
 */
#include "util/row_dot.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "eigen_checks.hpp"

namespace {

using epochra_test::entries;

// A rows x cols matrix from its entries listed row by row.
Eigen::MatrixXd matrix(int rows, int cols, std::initializer_list<double> row_major = {}) {
    // Eigen leaves the new entries unset, so row_major must hold at least rows * cols values; the
    // empty default suits only shapes without entries.
    Eigen::MatrixXd m(rows, cols);
    auto value = row_major.begin();
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) m(i, j) = *value++;
    }
    return m;
}

struct DotCase {
    const char* name;
    Eigen::MatrixXd a;
    Eigen::MatrixXd b;
    // One sum per row: a matrix with rows but no columns gives zeros, one without rows gives an
    // empty list.
    std::vector<double> expected;
};

void PrintTo(const DotCase& c, std::ostream* out) { *out << c.name; }

class RowDot : public testing::TestWithParam<DotCase> {};

TEST_P(RowDot, GivesOneProductSumPerRow) {
    const DotCase& c = GetParam();
    // Compared without tolerance; the column_order case depends on that.
    EXPECT_EQ(entries(epochra::dot(c.a, c.b)), c.expected);
}

const DotCase DOT_CASES[] = {
    // 1*7 + 2*8 + 3*9 and 4*10 + 5*11 + 6*12.
    {"two_by_three",
     matrix(2, 3, {1, 2, 3, 4, 5, 6}),
     matrix(2, 3, {7, 8, 9, 10, 11, 12}),
     {50, 167}},
    {"one_column", matrix(3, 1, {1, -2, 0.5}), matrix(3, 1, {3, 4, 8}), {3, -8, 4}},
    {"no_rows", matrix(0, 3), matrix(0, 3), {}},
    {"no_columns", matrix(3, 0), matrix(3, 0), {0, 0, 0}},
    // Added first to last: 1e16 + 1 rounds back to 1e16, the -1e16 cancels it
    // and the last 1 survives.  Adding the last four in pairs, as a vectorised
    // row-wise sum does, would give 0.
    {"column_order",
     matrix(2, 5, {0, 1e16, 1, -1e16, 1, 1, 2, 3, 4, 5}),
     Eigen::MatrixXd::Ones(2, 5),
     {1, 15}},
};

INSTANTIATE_TEST_SUITE_P(Cases, RowDot, testing::ValuesIn(DOT_CASES),
                         [](const testing::TestParamInfo<DotCase>& info) {
                             return info.param.name;
                         });

struct Shapes {
    int a_rows;
    int a_cols;
    int b_rows;
    int b_cols;
};

void PrintTo(const Shapes& s, std::ostream* out) {
    *out << s.a_rows << "x" << s.a_cols << "_with_" << s.b_rows << "x" << s.b_cols;
}

class RowDotRefuses : public testing::TestWithParam<Shapes> {};

TEST_P(RowDotRefuses, MatricesOfUnequalShape) {
    const Shapes& s = GetParam();
    const Eigen::MatrixXd a = Eigen::MatrixXd::Ones(s.a_rows, s.a_cols);
    const Eigen::MatrixXd b = Eigen::MatrixXd::Ones(s.b_rows, s.b_cols);
    try {
        epochra::dot(a, b);
        // Reached only if dot returns; FAIL records the failure and leaves the test.
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("dot"), std::string::npos) << e.what();
    }
}

// The first pair has six entries on each side, so comparing entry counts would not be enough; the
// last two pairs hold no entries at all and must still be refused.
const Shapes UNEQUAL_SHAPES[] = {
    {2, 3, 3, 2}, {2, 3, 2, 2}, {2, 3, 1, 3}, {2, 2, 2, 3}, {0, 2, 0, 3}, {1, 0, 0, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, RowDotRefuses, testing::ValuesIn(UNEQUAL_SHAPES));

}  // namespace
