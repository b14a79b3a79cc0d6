#include "util/stopwatch.hpp"

#include <chrono>
#include <iostream>
#include <sstream>

namespace epochra {

namespace {

// Start of the current measurement, nanoseconds since the system clock's
// epoch.  The only mutable state of the helpers.
std::int64_t tic_start = 0;

std::int64_t clock_reading_ns() {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count();
}

}  // namespace

std::int64_t tic() {
    tic_start = clock_reading_ns();
    return tic_start;
}

double toc(bool print) {
    const double elapsed = static_cast<double>(clock_reading_ns() - tic_start) / 1000000000;
    if (print) std::cout << stopwatch_line(elapsed) << std::flush;
    return elapsed;
}

std::string stopwatch_line(double seconds) {
    std::ostringstream line;
    line << "Time elapsed: ";
    if (seconds < 0.001) {
        line << seconds * 1000000 << " us";
    } else if (seconds < 1) {
        line << seconds * 1000 << " ms";
    } else {
        line << seconds << " s";
    }
    line << '\n';
    return line.str();
}

}  // namespace epochra
