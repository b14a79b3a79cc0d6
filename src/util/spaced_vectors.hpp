#ifndef EPOCHRA_UTIL_SPACED_VECTORS_HPP
#define EPOCHRA_UTIL_SPACED_VECTORS_HPP

// Evenly spaced vectors of doubles.  These are numeric helpers; the sequences
// of instants offered to Python are made elsewhere.

#include <Eigen/Core>

namespace epochra {

// n values from low to high, both ends included, spaced (high - low) / (n - 1).
// The first entry is exactly low and the last exactly high; n = 1 gives the
// single entry high, n = 0 an empty vector.  Throws std::invalid_argument for
// a negative n.
Eigen::VectorXd linspace(double low, double high, int n);

// linspace(start, stop, n) with n = (stop - start) / step truncated toward
// zero.  The entries run from start to stop, both included: step only fixes
// how many there are, so arange(0, 10, 1) is 0, 10/9, ..., 10 (10 entries).
// A quotient in [1, 2) gives the single entry stop, one in (-1, 1) an empty
// vector.  Throws std::invalid_argument for a zero step and for a quotient
// that gives no count in 0 .. 2147483647 (at or below -1, too large, NaN).
Eigen::VectorXd arange(double start, double stop, double step);

}  // namespace epochra

#endif  // EPOCHRA_UTIL_SPACED_VECTORS_HPP
