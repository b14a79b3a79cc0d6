#include "util/spaced_vectors.hpp"

#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

namespace epochra {

namespace {

// Full precision, so the message shows the value that was refused.
std::string text(double x) {
    std::ostringstream out;
    out.precision(std::numeric_limits<double>::max_digits10);
    out << x;
    return out.str();
}

// 2^31: the smallest quotient whose truncation leaves the int range.
constexpr double INT_RANGE_END = 2147483648.0;

}  // namespace

Eigen::VectorXd linspace(double low, double high, int n) {
    if (n < 0) {
        throw std::invalid_argument("linspace: the number of values must be at least 0, got " +
                                    std::to_string(n));
    }
    // Eigen computes the entries from low at the end nearer zero and from high
    // at the other, so both ends come out exact; for n = 1 it gives high.
    return Eigen::VectorXd::LinSpaced(n, low, high);
}

Eigen::VectorXd arange(double start, double stop, double step) {
    if (step == 0) throw std::invalid_argument("arange: the step must not be 0");
    const double quotient = (stop - start) / step;
    // Written so that NaN fails too.  Everything in (-1, 2^31) truncates to a
    // count in 0 .. 2147483647.
    if (!(quotient > -1 && quotient < INT_RANGE_END)) {
        throw std::invalid_argument("arange: (stop - start) / step = " + text(quotient) +
                                    " gives no number of values in 0 .. 2147483647 (start " +
                                    text(start) + ", stop " + text(stop) + ", step " + text(step) +
                                    ")");
    }
    return linspace(start, stop, static_cast<int>(quotient));
}

}  // namespace epochra
