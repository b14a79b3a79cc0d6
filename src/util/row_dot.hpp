#ifndef EPOCHRA_UTIL_ROW_DOT_HPP
#define EPOCHRA_UTIL_ROW_DOT_HPP

#include <Eigen/Core>

namespace epochra {

// Row-wise dot products of two matrices of the same shape: entry i is
// a(i, 0) * b(i, 0) + a(i, 1) * b(i, 1) + ..., the products added in column
// order, first to last.  A matrix with no columns gives zeros.  Throws
// std::invalid_argument when the shapes differ.
Eigen::VectorXd dot(Eigen::MatrixXd a, Eigen::MatrixXd b);

}  // namespace epochra

#endif  // EPOCHRA_UTIL_ROW_DOT_HPP
