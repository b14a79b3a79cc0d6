#ifndef EPOCHRA_UTIL_STOPWATCH_HPP
#define EPOCHRA_UTIL_STOPWATCH_HPP

// A wall-clock stopwatch for timing by hand.  The start reading is one
// process-wide value, 0 (the clock's epoch, 1970-01-01 00:00:00 UTC) until
// the first tic; tic and toc share it without a lock.

#include <cstdint>
#include <string>

namespace epochra {

// Reads the system clock, stores the reading as the start and returns it, in
// nanoseconds since the clock's epoch.
std::int64_t tic();

// Seconds on the system clock since the last tic (since the epoch if there
// was none).  The start is kept, so repeated calls measure from the same tic.
// With print true, also writes stopwatch_line of the result to standard
// output and flushes it.  The result is in seconds whatever unit is printed.
double toc(bool print);

// "Time elapsed: " followed by the elapsed time and its unit and a newline:
// microseconds ("us") below 0.001 s, milliseconds ("ms") below 1 s, seconds
// ("s") from 1 s on.  The number is in the default floating-point format (six
// significant digits, no fixed notation), whatever flags std::cout carries.
std::string stopwatch_line(double seconds);

}  // namespace epochra

#endif  // EPOCHRA_UTIL_STOPWATCH_HPP
