// The frame matrices are built entry by entry, sharing sines and cosines
// along the chain.  They must be, bit for bit and with the signs of zeros,
// the plain products of the elementary rotations r1, r2, r3 written out below
// as the reference.  Every reference product is summed in the module's fixed
// order (frames/fixed_order_product.hpp): Eigen's own would be fused
// multiply-adds on processors that have them, and differ in the last bits.

#include <gtest/gtest.h>

#include <Eigen/Core>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "frames/fixed_order_product.hpp"
#include "frames/rotations.hpp"
#include "time/date_time.hpp"
#include "util/angles.hpp"

namespace {

using epochra::DateTime;
using epochra::r1;
using epochra::r2;
using epochra::r3;

Eigen::Matrix3d times(const Eigen::Matrix3d& a, const Eigen::Matrix3d& b) {
    return epochra::fixed_order_product(a, b);
}

// The precession angles zeta, theta, z (radians), with the cube of t given.
struct PrecessionAngles {
    double zeta;
    double theta;
    double z;
};

PrecessionAngles precession_angles(double t, double t3) {
    const double t2 = t * t;
    return {epochra::arcsec_to_rad_via_degrees(2306.2181 * t + 0.30188 * t2 + 0.017998 * t3),
            epochra::arcsec_to_rad_via_degrees(2004.3109 * t - 0.42665 * t2 - 0.041833 * t3),
            epochra::arcsec_to_rad_via_degrees(2306.2181 * t + 1.09468 * t2 + 0.018203 * t3)};
}

Eigen::Matrix3d plain_precession(const PrecessionAngles& a) {
    return times(times(r3(-a.z), r2(a.theta)), r3(-a.zeta));
}

// The five steps as products of elementary rotations.
Eigen::Matrix3d plain_j2000_to_mod(const DateTime& d) {
    const double t = d.centuries_tt;
    return plain_precession(precession_angles(t, (t * t) * t));
}

Eigen::Matrix3d plain_mod_to_tod(const DateTime& d) {
    return times(times(r1(-d.mean_obliquity - d.delta_epsilon), r3(-d.delta_psi)),
                 r1(d.mean_obliquity));
}

Eigen::Matrix3d plain_tod_to_teme(const DateTime& d) {
    return r3(std::cos(d.mean_obliquity) * d.delta_psi);
}

Eigen::Matrix3d plain_teme_to_gtod(const DateTime& d) { return r3(d.gmst); }

Eigen::Matrix3d plain_gtod_to_itrf(const DateTime& d) {
    return times(r1(-epochra::arcsec_to_rad_via_degrees(d.py)),
                 r2(-epochra::arcsec_to_rad_via_degrees(d.px)));
}

Eigen::Matrix3d plain_itrf_to_j2000(const DateTime& d) {
    const Eigen::Matrix3d celestial_to_terrestrial =
        times(times(times(times(plain_gtod_to_itrf(d), plain_teme_to_gtod(d)),
                          plain_tod_to_teme(d)),
                    plain_mod_to_tod(d)),
              plain_j2000_to_mod(d));
    return celestial_to_terrestrial.transpose();
}

struct Step {
    const char* name;
    Eigen::Matrix3d (DateTime::*built)() const;
    Eigen::Matrix3d (*plain)(const DateTime&);
};

const Step STEPS[] = {
    {"j2000_to_mod", &DateTime::j2000_to_mod, plain_j2000_to_mod},
    {"mod_to_tod", &DateTime::mod_to_tod, plain_mod_to_tod},
    {"tod_to_teme", &DateTime::tod_to_teme, plain_tod_to_teme},
    {"teme_to_gtod", &DateTime::teme_to_gtod, plain_teme_to_gtod},
    {"gtod_to_itrf", &DateTime::gtod_to_itrf, plain_gtod_to_itrf},
    {"itrf_to_j2000", &DateTime::itrf_to_j2000, plain_itrf_to_j2000},
};

std::uint64_t bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

std::string describe(const DateTime& d) {
    std::ostringstream out;
    // clang-format off
    out << std::hexfloat << "centuries_tt " << d.centuries_tt << " mean_obliquity "
        << d.mean_obliquity << " delta_psi " << d.delta_psi << " delta_epsilon "
        << d.delta_epsilon << " gmst " << d.gmst << " px " << d.px << " py " << d.py;
    // clang-format on
    return out.str();
}

// Every step of d, every entry, the same 64 bits both ways.
void expect_same_bits(const DateTime& d) {
    for (const Step& step : STEPS) {
        const Eigen::Matrix3d built = (d.*step.built)();
        const Eigen::Matrix3d plain = step.plain(d);
        for (int i = 0; i < 9; ++i) {
            if (bits(built.data()[i]) != bits(plain.data()[i])) {
                ADD_FAILURE() << step.name << " entry " << i << ": " << std::hexfloat
                              << built.data()[i] << " != " << plain.data()[i] << "\n"
                              << describe(d);
                return;
            }
        }
    }
}

TEST(FrameChain, MatchesTheProductsOfElementaryRotationsOverManyInstants) {
    std::mt19937_64 random(20261216);
    std::uniform_int_distribution<int> year(1700, 2300), month(1, 12), day(1, 28), hour(0, 23),
        minute(0, 59), second(0, 59), nanosecond(0, 999999999);
    for (int i = 0; i < 20000; ++i) {
        expect_same_bits(DateTime(year(random), month(random), day(random), hour(random),
                                  minute(random), second(random), nanosecond(random)));
    }
}

// The cube of t as two products instead of std::pow.  Where the two cubes
// differ in their last bit, an angle moves by at most one unit in its last
// place (under 2e-17 rad within a thousand years of J2000, where the angles
// stay below 0.125 rad), and an entry by that much times three angles, or by
// one unit in its own last place (at most 1.1e-16) where its rounding flips.
TEST(FrameChain, PrecessionWithTheCubeByProductsStaysCloseToPow) {
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> centuries(-10.0, 10.0);
    int differing = 0;
    for (int i = 0; i < 100000; ++i) {
        DateTime d(2000, 1, 1);
        d.centuries_tt = i % 2 == 0 ? centuries(random) : centuries(random) / 100;
        const double t = d.centuries_tt;
        const Eigen::Matrix3d with_pow = plain_precession(precession_angles(t, std::pow(t, 3)));
        const Eigen::Matrix3d built = d.j2000_to_mod();
        for (int k = 0; k < 9; ++k) {
            const double a = built.data()[k], b = with_pow.data()[k];
            ASSERT_LE(std::abs(a - b), 1.7e-16) << "t = " << std::hexfloat << t << " entry " << k;
            differing += a != b;
        }
    }
    EXPECT_LT(differing, 1000);  // of 900000 entries
}

// Zero angles: exact zeros in the steps, whose signs come from the terms with
// a zero factor.  The values written are those Python may write (gmst, px,
// py) and J2000.0 itself for the precession.
TEST(FrameChain, KeepsTheSignsOfZerosForZeroAngles) {
    const double zeros[] = {0.0, -0.0};
    const double others[] = {0.0, -0.0, 1.0e-3, -2.5, 3.0, 1.0e6, -1.0e6};
    DateTime base(2020, 6, 1, 12);
    for (double centuries : {0.0, -0.0, 0.2, -1.0e3}) {
        for (double gmst : others) {
            for (double px : others) {
                for (double py : others) {
                    DateTime d = base;
                    d.centuries_tt = centuries;
                    d.gmst = gmst;
                    d.px = px;
                    d.py = py;
                    expect_same_bits(d);
                }
            }
        }
    }
    for (double zero : zeros) {
        DateTime d = base;
        d.delta_psi = zero;
        d.delta_epsilon = zero;
        expect_same_bits(d);
        d.mean_obliquity = zero;
        expect_same_bits(d);
        d.delta_epsilon = 0.1;
        expect_same_bits(d);
    }
}

// Any finite values, far outside anything setup() gives, with every sign.
TEST(FrameChain, MatchesTheProductsForArbitraryFieldValues) {
    std::mt19937_64 random(1216);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-30, 8);
    const auto value = [&] { return std::ldexp(unit(random), exponent(random)); };
    DateTime d(2000, 1, 1);
    for (int i = 0; i < 20000; ++i) {
        d.centuries_tt = value();
        d.mean_obliquity = value();
        d.delta_psi = value();
        d.delta_epsilon = value();
        d.gmst = value();
        d.px = value();
        d.py = value();
        expect_same_bits(d);
    }
}

// The fixed order is the one Eigen's own product has on SSE2 without fused
// multiply-add, so x86-64 builds keep the bits they always gave.  Elsewhere
// Eigen's order (or its fused multiply-adds) is its own business.
TEST(FrameChain, FixedOrderProductIsEigensSse2Product) {
#if (defined(__x86_64__) || defined(_M_X64)) && !defined(__FMA__) && !defined(__AVX__)
    std::mt19937_64 random(2104);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int i = 0; i < 100000; ++i) {
        Eigen::Matrix3d a, b;
        for (int k = 0; k < 9; ++k) {
            a.data()[k] = unit(random);
            b.data()[k] = unit(random);
        }
        const Eigen::Matrix3d eigen = a * b;
        const Eigen::Matrix3d fixed = times(a, b);
        ASSERT_EQ(std::memcmp(eigen.data(), fixed.data(), sizeof(double) * 9), 0) << i;
    }
#else
    GTEST_SKIP() << "Eigen's product has the fixed order only on x86-64 with SSE2 alone";
#endif
}

}  // namespace
