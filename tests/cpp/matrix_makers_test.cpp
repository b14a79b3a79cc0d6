/*
 * Runs the makers eye, zeros, ones and zeros_like and checks the shape and entries they give. The
 * three square makers sit in one table of function pointers, so a new row there puts a maker
 * through both the pattern test and the refusal test. zeros_like takes a matrix, not a size, and
 * has its own list of shapes.
 */
#include "util/matrix_makers.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <new>
#include <ostream>

#include "eigen_checks.hpp"

namespace {

using epochra_test::matrices_match;

struct SquareMakerCase {
    const char* name;
    Eigen::MatrixXd (*make)(int);
    double diagonal;
    double off_diagonal;
};

void PrintTo(const SquareMakerCase& c, std::ostream* out) { *out << c.name; }

const SquareMakerCase SQUARE_MAKERS[] = {
    {"eye", epochra::eye, 1.0, 0.0},
    {"zeros", epochra::zeros, 0.0, 0.0},
    {"ones", epochra::ones, 1.0, 1.0},
};

class SquareMaker : public testing::TestWithParam<SquareMakerCase> {};

TEST_P(SquareMaker, HasSizeNByNAndItsPattern) {
    const SquareMakerCase& maker = GetParam();
    for (int n : {0, 1, 2, 3, 7}) {
        SCOPED_TRACE(n);
        const Eigen::MatrixXd m = maker.make(n);
        // The size is asserted, not expected: reading entries of a matrix of another size would
        // run out of bounds.
        ASSERT_EQ(m.rows(), n);
        ASSERT_EQ(m.cols(), n);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j)
                EXPECT_EQ(m(i, j), i == j ? maker.diagonal : maker.off_diagonal);
        }
    }
}

// Negative sizes, and INT_MAX whose n * n doubles exceed the address space,
// fail as an allocation would, before any memory is asked for.
TEST_P(SquareMaker, RefusesImpossibleSizesAsOutOfMemory) {
    // For INT_MAX, n * n is about 4.6e18 entries, or 3.7e19 bytes, past the 1.8e19 that 64 bits
    // can count.
    for (int n : {-1, -2, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(n);
        EXPECT_THROW(GetParam().make(n), std::bad_alloc);
    }
}

INSTANTIATE_TEST_SUITE_P(Makers, SquareMaker, testing::ValuesIn(SQUARE_MAKERS),
                         [](const testing::TestParamInfo<SquareMakerCase>& info) {
                             return info.param.name;
                         });

struct Shape {
    int rows;
    int cols;
};

void PrintTo(const Shape& s, std::ostream* out) { *out << s.rows << "x" << s.cols; }

class ZerosLike : public testing::TestWithParam<Shape> {};

// The source is filled with NaN: nothing of its entries may reach the result.
TEST_P(ZerosLike, TakesOnlyTheShape) {
    const Shape shape = GetParam();
    // NaN also survives a multiplication by 0, so scaling the source would not pass for making
    // zeros.
    const Eigen::MatrixXd source = Eigen::MatrixXd::Constant(shape.rows, shape.cols, std::nan(""));
    EXPECT_TRUE(
        matrices_match(epochra::zeros_like(source), Eigen::MatrixXd::Zero(shape.rows, shape.cols)));
}

// Empty in either dimension or both, and oblong both ways, so that swapped rows and columns show.
const Shape SHAPES[] = {{0, 0}, {0, 3}, {3, 0}, {1, 1}, {2, 5}, {4, 1}};

INSTANTIATE_TEST_SUITE_P(Shapes, ZerosLike, testing::ValuesIn(SHAPES));

}  // namespace
