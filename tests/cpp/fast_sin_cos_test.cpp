// The nutation series takes its 106 sines and cosines from sin_cos_many, not
// from the C library.  These tests hold it to the C library's sincos: within
// 1e-15 for every angle the series can meet, and identical where it hands the
// angle on to the C library.

#include "frames/fast_sin_cos.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "frames/angles.hpp"
#include "frames/nutation.hpp"
#include "data/load_time_tables.hpp"

namespace {

constexpr double TOLERANCE = 1e-15;

struct Worst {
    double sine = 0;
    double cosine = 0;
};

Worst worst_difference(const std::vector<double>& angles) {
    std::vector<double> s(angles.size()), c(angles.size());
    epochra::sin_cos_many(angles.data(), s.data(), c.data(), angles.size());
    Worst worst;
    for (std::size_t i = 0; i < angles.size(); ++i) {
        double plain_s, plain_c;
        ::sincos(angles[i], &plain_s, &plain_c);
        worst.sine = std::max(worst.sine, std::fabs(s[i] - plain_s));
        worst.cosine = std::max(worst.cosine, std::fabs(c[i] - plain_c));
    }
    return worst;
}

class FastSinCosRange : public testing::TestWithParam<double> {};

// Uniform angles in [-range, range]: the nutation arguments reach a few
// thousand radians over the supported dates; the fast path serves up to
// FAST_SIN_COS_LIMIT.
TEST_P(FastSinCosRange, AgreesWithTheCLibrary) {
    std::mt19937_64 generator(20240101);
    std::uniform_real_distribution<double> uniform(-GetParam(), GetParam());
    std::vector<double> angles(200000);
    for (double& a : angles) a = uniform(generator);
    const Worst worst = worst_difference(angles);
    EXPECT_LE(worst.sine, TOLERANCE);
    EXPECT_LE(worst.cosine, TOLERANCE);
}

INSTANTIATE_TEST_SUITE_P(Ranges, FastSinCosRange,
                         testing::Values(1e-6, 1.0, 4.0, 100.0, 1e4, 8e5));

TEST(FastSinCos, AgreesNearMultiplesOfHalfPi) {
    // Where the reduction cancels most of the angle and the sine or cosine is
    // near 0 or 1.
    std::vector<double> angles;
    for (int k = -3000; k <= 3000; k += 7) {
        const double base = k * (epochra::PI / 2);
        for (double offset : {0.0, 1e-300, 1e-16, -1e-16, 1e-12, -1e-9, 3e-8}) {
            angles.push_back(base + offset);
            angles.push_back(std::nextafter(base, 1e9));
            angles.push_back(std::nextafter(base, -1e9));
        }
    }
    angles.push_back(0.0);
    angles.push_back(-0.0);
    const Worst worst = worst_difference(angles);
    EXPECT_LE(worst.sine, TOLERANCE);
    EXPECT_LE(worst.cosine, TOLERANCE);
}

TEST(FastSinCos, HandsLargeAndNonFiniteAnglesToTheCLibrary) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> angles = {0.5, epochra::FAST_SIN_COS_LIMIT, -1e7, 1e300, 3.0, inf,
                                        -inf, nan};
    std::vector<double> s(angles.size()), c(angles.size());
    epochra::sin_cos_many(angles.data(), s.data(), c.data(), angles.size());
    for (std::size_t i = 0; i < angles.size(); ++i) {
        double plain_s, plain_c;
        ::sincos(angles[i], &plain_s, &plain_c);
        if (std::isnan(plain_s)) {
            EXPECT_TRUE(std::isnan(s[i]) && std::isnan(c[i])) << angles[i];
        } else {
            EXPECT_EQ(s[i], plain_s) << angles[i];
            EXPECT_EQ(c[i], plain_c) << angles[i];
        }
    }
}

// The whole series against the same sum over the C library's sines and cosines.
std::array<double, 2> plain_nutation(double t) {
    using namespace epochra;
    const double d = 36525 * t;
    const double t2 = t * t;
    const double t3 = std::pow(t, 3);
    const double l = (0.03629164709 * d + 0.374897) * TWO_PI;
    const double l_prime = (0.0027377785 * d + 0.993126) * TWO_PI;
    const double f = arcsec_to_rad(
        t * (((1739527262.8478 - 12.7512 * t) - 0.001037 * t2) + 0.00000417 * t3) + 335779.526232);
    const double d_elong = arcsec_to_rad(
        t * (((1602961601.209 - 6.3706 * t) + 0.006593 * t2) - 0.00003169 * t3) + 1072260.70369);
    const double omega = arcsec_to_rad(
        t * (((7.4722 * t - 6962890.5431) + t2 * 0.007702) - t3 * 5.939e-5) + 450160.398036);
    double psi = 0, epsilon = 0;
    for (std::size_t i = 0; i < PL.size(); ++i) {
        const double argument =
            PL[i] * l + PLPRIME[i] * l_prime + PF[i] * f + PD[i] * d_elong + POMEGA[i] * omega;
        double s, c;
        ::sincos(argument, &s, &c);
        psi += ((P7[i] * t + P6[i]) / 36000000) * PI / 180 * s;
        epsilon += ((P9[i] * t + P8[i]) / 36000000) * PI / 180 * c;
    }
    return {psi, epsilon};
}

TEST(Nutation, MatchesTheSeriesOverTheCLibrarySinesToTheLastBits) {
    // Each sine differs by at most 1.1e-16 and the amplitudes sum to under
    // 1e-4 rad, so the sums may differ by about 1e-20 rad: a unit or two in
    // the last place of delta psi (1.4e-20 at J2000).
    double worst = 0;
    for (double t = -0.1; t <= 0.25; t += 0.0007) {
        const auto fast = epochra::nutation_iau1980(t);
        const auto plain = plain_nutation(t);
        worst = std::max({worst, std::fabs(fast[0] - plain[0]), std::fabs(fast[1] - plain[1])});
    }
    EXPECT_LE(worst, 5e-20);
}

TEST(Nutation, AtJ2000) {
    // T = 0: delta psi = -13.92337", delta epsilon = -5.77381".
    const auto n = epochra::nutation_iau1980(0.0);
    EXPECT_NEAR(n[0], -6.75024126194351e-5, 3e-20);
    EXPECT_NEAR(n[1], -2.7992225255326218e-5, 1e-20);
}

}  // namespace
