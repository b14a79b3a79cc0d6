#include "util/row_dot.hpp"

#include <stdexcept>
#include <string>

namespace epochra {

namespace {

std::string shape(const Eigen::MatrixXd& m) {
    return std::to_string(m.rows()) + " x " + std::to_string(m.cols());
}

}  // namespace

Eigen::VectorXd dot(Eigen::MatrixXd a, Eigen::MatrixXd b) {
    if (a.rows() != b.rows() || a.cols() != b.cols()) {
        throw std::invalid_argument("dot: the matrices must have the same shape, got " + shape(a) +
                                    " and " + shape(b));
    }
    // An explicit loop rather than Eigen's row-wise sum, whose grouping of the
    // additions depends on the vectorisation: here the order is fixed.
    Eigen::VectorXd result(b.rows());
    for (Eigen::Index i = 0; i < b.rows(); ++i) {
        double sum = 0;
        for (Eigen::Index j = 0; j < b.cols(); ++j) sum += a(i, j) * b(i, j);
        result(i) = sum;
    }
    return result;
}

}  // namespace epochra
