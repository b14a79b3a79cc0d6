#ifndef EPOCHRA_UTIL_MATRIX_MAKERS_HPP
#define EPOCHRA_UTIL_MATRIX_MAKERS_HPP

// Square and shaped matrices of doubles filled with a constant pattern.
//
// A negative size, or one whose n * n doubles could not be addressed, is
// refused with std::bad_alloc before anything is allocated, the same error a
// failed allocation gives.  Size 0 gives an empty 0 x 0 matrix.

#include <Eigen/Core>

namespace epochra {

// n x n identity: 1.0 on the diagonal, 0.0 elsewhere.
Eigen::MatrixXd eye(int n);

// n x n matrix of 0.0.
Eigen::MatrixXd zeros(int n);

// n x n matrix of 1.0.
Eigen::MatrixXd ones(int n);

// Matrix of 0.0 with the rows and columns of m; the entries of m are not read.
Eigen::MatrixXd zeros_like(Eigen::MatrixXd m);

}  // namespace epochra

#endif  // EPOCHRA_UTIL_MATRIX_MAKERS_HPP
