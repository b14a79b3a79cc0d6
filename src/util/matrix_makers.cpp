#include "util/matrix_makers.hpp"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>

namespace epochra {

namespace {

// Refuses the sizes Eigen would otherwise take as undefined behaviour (a
// negative n) or fail on while computing the byte count (n * n doubles past
// the address space).
void check_square_size(int n) {
    if (n < 0) throw std::bad_alloc();
    const std::uint64_t count = static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(n);
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(double)) throw std::bad_alloc();
}

}  // namespace

Eigen::MatrixXd eye(int n) {
    check_square_size(n);
    return Eigen::MatrixXd::Identity(n, n);
}

Eigen::MatrixXd zeros(int n) {
    check_square_size(n);
    return Eigen::MatrixXd::Zero(n, n);
}

Eigen::MatrixXd ones(int n) {
    check_square_size(n);
    return Eigen::MatrixXd::Ones(n, n);
}

Eigen::MatrixXd zeros_like(Eigen::MatrixXd m) { return Eigen::MatrixXd::Zero(m.rows(), m.cols()); }

}  // namespace epochra
