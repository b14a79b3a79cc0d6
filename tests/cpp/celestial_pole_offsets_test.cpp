#include "time/celestial_pole_offsets.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "data/celestial_pole_offsets.hpp"
#include "data/eop_daily.hpp"

namespace {

using epochra::CelestialPoleOffsets;
using epochra::celestial_pole_offsets;

// Milliarcseconds to radians the long way: pi / (180 * 3600 * 1000).
double radians(double mas) { return mas * (3.141592653589793 / 648000000.0); }

void expect_offsets(const CelestialPoleOffsets& got, double dx_mas, double dy_mas,
                    const char* where) {
    EXPECT_DOUBLE_EQ(got.dx, radians(dx_mas)) << where;
    EXPECT_DOUBLE_EQ(got.dy, radians(dy_mas)) << where;
}

// Observed rows of data/celestial_pole_offsets.csv, which are history and
// never change: the first day, the largest |dY| and |dX| since 1992, and the
// first day of 2000 with its neighbour, a step of 0.256 mas in dX.
struct Row {
    std::int64_t mjd;
    double dx_mas;
    double dy_mas;
};
constexpr Row OBSERVED[] = {
    {48743, 0.011, -0.203}, {48744, 0.095, -0.081}, {50412, -0.658, -1.204},
    {51544, -0.135, -0.204}, {51545, 0.121, -0.258}, {59012, 0.695, 0.297},
};

TEST(CelestialPoleOffsets, AtMidnightTheyAreTheTableRowsInRadians) {
    for (const Row& row : OBSERVED) {
        expect_offsets(celestial_pole_offsets(row.mjd, 0.0), row.dx_mas, row.dy_mas, "day");
        expect_offsets(celestial_pole_offsets(static_cast<double>(row.mjd)), row.dx_mas,
                       row.dy_mas, "mjd_utc");
    }
}

TEST(CelestialPoleOffsets, BetweenMidnightsTheyAreInterpolatedLinearly) {
    // 2000-01-01 12:00 UTC, halfway to the next row; and a quarter of the way.
    expect_offsets(celestial_pole_offsets(51544, 0.5), (-0.135 + 0.121) / 2,
                   (-0.204 - 0.258) / 2, "halfway");
    expect_offsets(celestial_pole_offsets(51544.25), 0.75 * -0.135 + 0.25 * 0.121,
                   0.75 * -0.204 + 0.25 * -0.258, "a quarter");
    // The two ways in agree wherever a day and its fraction make the MJD exactly.
    for (const double fraction : {0.0, 0.125, 0.5, 0.875}) {
        const CelestialPoleOffsets by_day = celestial_pole_offsets(48743, fraction);
        const CelestialPoleOffsets by_mjd = celestial_pole_offsets(48743.0 + fraction);
        EXPECT_EQ(by_day.dx, by_mjd.dx);
        EXPECT_EQ(by_day.dy, by_mjd.dy);
    }
}

TEST(CelestialPoleOffsets, OutsideTheTableTheNearestEndRowHolds) {
    const int last = epochra::CELESTIAL_POLE_OFFSET_ROWS - 1;
    const double first_dx = epochra::vCPO_DX[0], first_dy = epochra::vCPO_DY[0];
    const double last_dx = epochra::vCPO_DX[last], last_dy = epochra::vCPO_DY[last];
    const auto last_day = static_cast<std::int64_t>(epochra::vEOPMJD[last]);
    const double infinity = std::numeric_limits<double>::infinity();
    expect_offsets(celestial_pole_offsets(48742, 0.5), first_dx, first_dy, "the day before");
    expect_offsets(celestial_pole_offsets(-infinity), first_dx, first_dy, "-inf");
    expect_offsets(celestial_pole_offsets(std::numeric_limits<std::int64_t>::min(), 0.5),
                   first_dx, first_dy, "the smallest day");
    expect_offsets(celestial_pole_offsets(last_day, 0.5), last_dx, last_dy, "the last day");
    expect_offsets(celestial_pole_offsets(last_day + 400, 0.25), last_dx, last_dy, "a year on");
    expect_offsets(celestial_pole_offsets(1e300), last_dx, last_dy, "1e300");
    expect_offsets(celestial_pole_offsets(infinity), last_dx, last_dy, "+inf");
    expect_offsets(celestial_pole_offsets(std::numeric_limits<std::int64_t>::max(), 0.5),
                   last_dx, last_dy, "the largest day");
}

TEST(CelestialPoleOffsets, NotANumberGivesNotANumber) {
    const CelestialPoleOffsets got = celestial_pole_offsets(std::nan(""));
    EXPECT_TRUE(std::isnan(got.dx) && std::isnan(got.dy));
}

TEST(CelestialPoleOffsets, TheRowsAreTheDaysOfTheDailyTable) {
    // The lookup places an instant in the daily table and reads these rows,
    // which share its day column: the generator refuses other days, and the
    // row counts are equal at compile time.
    EXPECT_EQ(epochra::CELESTIAL_POLE_OFFSET_ROWS, epochra::EOP_ROWS);
    EXPECT_LE(epochra::CELESTIAL_POLE_OBSERVED_ROWS + epochra::CELESTIAL_POLE_PREDICTED_ROWS,
              epochra::CELESTIAL_POLE_OFFSET_ROWS);
}

}  // namespace
