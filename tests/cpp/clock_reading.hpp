#ifndef EPOCHRA_TESTS_CPP_CLOCK_READING_HPP
#define EPOCHRA_TESTS_CPP_CLOCK_READING_HPP

// The tests' own reading of the system clock, to bracket the stopwatch's.

#include <chrono>
#include <cstdint>

namespace epochra_test {

inline std::int64_t wall_clock_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Nanoseconds to seconds the way the stopwatch converts them, so bounds made
// from bracketing readings hold exactly.
inline double to_seconds(std::int64_t ns) { return static_cast<double>(ns) / 1000000000; }

}  // namespace epochra_test

#endif  // EPOCHRA_TESTS_CPP_CLOCK_READING_HPP
