#ifndef EPOCHRA_TESTS_CPP_EIGEN_CHECKS_HPP
#define EPOCHRA_TESTS_CPP_EIGEN_CHECKS_HPP

// Comparisons of Eigen values that print both sides at full precision when
// they fail.

#include <gtest/gtest.h>

#include <Eigen/Core>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace epochra_test {

inline std::vector<double> entries(const Eigen::VectorXd& v) {
    return {v.data(), v.data() + v.size()};
}

inline std::string full_precision(const Eigen::MatrixXd& m) {
    std::ostringstream out;
    out.precision(std::numeric_limits<double>::max_digits10);
    out << m.rows() << " x " << m.cols() << "\n" << m;
    return out.str();
}

// Same shape, and every entry differs by at most tolerance (0: exactly equal).
inline testing::AssertionResult matrices_match(const Eigen::MatrixXd& actual,
                                               const Eigen::MatrixXd& expected,
                                               double tolerance = 0) {
    const bool same_shape = actual.rows() == expected.rows() && actual.cols() == expected.cols();
    if (same_shape &&
        (actual.size() == 0 || (actual - expected).cwiseAbs().maxCoeff() <= tolerance)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "tolerance " << tolerance << "\nactual " << full_precision(actual) << "\nexpected "
           << full_precision(expected);
}

}  // namespace epochra_test

#endif  // EPOCHRA_TESTS_CPP_EIGEN_CHECKS_HPP
