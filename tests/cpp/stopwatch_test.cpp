#include "util/stopwatch.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <iomanip>
#include <iostream>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "clock_reading.hpp"

namespace {

using epochra_test::to_seconds;
using epochra_test::wall_clock_ns;

struct LineCase {
    double seconds;
    const char* expected;
};

// Ten digits, so 0.9999999 and 1 give different test names.
void PrintTo(const LineCase& c, std::ostream* out) {
    *out << std::setprecision(10) << c.seconds << " s";
}

class StopwatchLine : public testing::TestWithParam<LineCase> {};

TEST_P(StopwatchLine, PicksTheUnitAndPrintsSixSignificantDigits) {
    EXPECT_EQ(epochra::stopwatch_line(GetParam().seconds), GetParam().expected);
}

const LineCase LINE_CASES[] = {
    {0, "Time elapsed: 0 us\n"},
    {1.5e-6, "Time elapsed: 1.5 us\n"},
    {0.000999, "Time elapsed: 999 us\n"},  // 999.0000000000001 at six digits
    {0.001, "Time elapsed: 1 ms\n"},       // the boundary belongs to ms
    {0.0123456789, "Time elapsed: 12.3457 ms\n"},
    {0.999999, "Time elapsed: 999.999 ms\n"},
    {0.9999999, "Time elapsed: 1000 ms\n"},  // rounds up, stays in ms
    {1, "Time elapsed: 1 s\n"},
    {61.25, "Time elapsed: 61.25 s\n"},
    {1234567, "Time elapsed: 1.23457e+06 s\n"},
    {-0.25, "Time elapsed: -250000 us\n"},  // a clock set back between tic and toc
};

INSTANTIATE_TEST_SUITE_P(Cases, StopwatchLine, testing::ValuesIn(LINE_CASES));

TEST(Stopwatch, TicReturnsTheReadingTocMeasuresFrom) {
    const std::int64_t before = wall_clock_ns();
    const std::int64_t start = epochra::tic();
    const std::int64_t after = wall_clock_ns();
    EXPECT_LE(before, start);
    EXPECT_LE(start, after);

    const std::int64_t before_toc = wall_clock_ns();
    const double elapsed = epochra::toc(false);
    const std::int64_t after_toc = wall_clock_ns();
    EXPECT_GE(elapsed, to_seconds(before_toc - start));
    EXPECT_LE(elapsed, to_seconds(after_toc - start));
}

TEST(Stopwatch, TocWithoutPrintWritesNothing) {
    epochra::tic();
    testing::internal::CaptureStdout();
    epochra::toc(false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// The one timed test: 2 ms of sleep, read back in milliseconds.  The bounds
// allow for a loaded machine oversleeping.
TEST(Stopwatch, PrintsMillisecondsTwoMillisecondsAfterTic) {
    epochra::tic();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    testing::internal::CaptureStdout();
    const double elapsed = epochra::toc(true);
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_GE(elapsed, 1.5e-3);
    EXPECT_LE(elapsed, 50e-3);
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(out, parts, std::regex("Time elapsed: ([0-9.]+) ms\n"))) << out;
    const double printed = std::stod(parts[1]);
    EXPECT_GE(printed, 1.5);
    EXPECT_LE(printed, 50);
    EXPECT_EQ(out, epochra::stopwatch_line(elapsed));

    // toc keeps the start: a second reading is from the same tic.
    EXPECT_GE(epochra::toc(false), elapsed);
}

// toc(true) writes the line through std::cout and flushes it, so it is out
// before the caller goes on.  Formatting flags other code left on std::cout
// do not change the number.
class SyncCounter : public std::stringbuf {
public:
    int syncs = 0;

protected:
    int sync() override {
        ++syncs;
        return std::stringbuf::sync();
    }
};

TEST(Stopwatch, WritesTheLineToStandardOutputAndFlushes) {
    SyncCounter buffer;
    std::streambuf* const saved_buffer = std::cout.rdbuf(&buffer);
    const std::ios_base::fmtflags saved_flags = std::cout.flags();
    const std::streamsize saved_precision = std::cout.precision();
    std::cout << std::fixed << std::setprecision(2);

    epochra::tic();
    const double elapsed = epochra::toc(true);

    std::cout.flags(saved_flags);
    std::cout.precision(saved_precision);
    std::cout.rdbuf(saved_buffer);
    EXPECT_EQ(buffer.str(), epochra::stopwatch_line(elapsed));
    EXPECT_EQ(buffer.syncs, 1);
}

}  // namespace
