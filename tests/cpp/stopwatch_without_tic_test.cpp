// The stopwatch before any tic.  Kept in an executable of its own: no test
// here may call tic, since its start reading lasts for the whole process.

#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>

#include "clock_reading.hpp"
#include "util/stopwatch.hpp"

namespace {

using epochra_test::to_seconds;
using epochra_test::wall_clock_ns;

TEST(StopwatchWithoutTic, MeasuresFromTheClockEpoch) {
    const std::int64_t before = wall_clock_ns();
    const double elapsed = epochra::toc(false);
    const std::int64_t after = wall_clock_ns();
    EXPECT_GE(elapsed, to_seconds(before));
    EXPECT_LE(elapsed, to_seconds(after));
}

// About 1.7e9 seconds since 1970: printed in seconds, in the default format's
// exponent notation with six significant digits at most.
TEST(StopwatchWithoutTic, PrintsSecondsSinceTheEpoch) {
    testing::internal::CaptureStdout();
    const double elapsed = epochra::toc(true);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(std::regex_match(out, std::regex(R"(Time elapsed: [1-9](\.[0-9]{1,5})?e\+09 s\n)")))
        << out;
    EXPECT_EQ(out, epochra::stopwatch_line(elapsed));
}

}  // namespace
