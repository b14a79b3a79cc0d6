// The geodetic inverse: its bits, the same from every build (the vector lanes
// of the baseline and AVX2 kernels, other compilers and processors, the
// portable fallbacks), and each point's result the same alone or in any place
// of an array, inside the lanes' region or out of it.

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "frames/geodetic.hpp"
#include "util/angles.hpp"

namespace epochra {
namespace {

struct Pinned {
    double xyz[3];
    double lat, lon, h;  // degrees, degrees, metres
};

// Written by this code (x86-64, AVX2 kernel) on WGS 84: near Delft 12.6 km
// up, the southern hemisphere 38 km up, geostationary, at the Moon's
// distance, on the polar axis at the surface, 5278 km under the equator (just
// inside the lanes' region), and 38 km from the geocentre (the iteration).
const Pinned PINNED[] = {
    {{0x1.df167d999999ap+21, 0x1.284239999999ap+18, 0x1.3240606666666p+22},
     0x1.a092d97d3f89fp+5, 0x1.1ae1e0e381b6ap+2, 0x1.88b938d77a76cp+13},
    {{-0x1.e848000000000p+20, -0x1.12a8800000000p+22, -0x1.f47d000000000p+21},
     -0x1.3fbf5aa0b85f3p+5, -0x1.c7d996b5b24bbp+6, 0x1.2c66ff73b9a80p+15},
    {{0x1.335173dd1e75ap+25, 0x1.7c4233fcc2258p+23, 0x1.7700000000000p+10},
     0x1.0b6ff4d52f07fp-9, 0x1.13050dca2412ep+4, 0x1.110643836b2fcp+25},
    {{-0x1.6a65700000000p+28, 0x1.c9c3800000000p+26, -0x1.5752a00000000p+26},
     -0x1.974b4187ba617p+3, 0x1.44f2e8b3be18cp+7, 0x1.7f86d3f9b40c7p+28},
    {{0x0.0p+0, 0x0.0p+0, 0x1.83fc4141bda51p+22}, 0x1.6800000000000p+6, 0x0.0p+0,
     -0x1.7afdd76cb22a1p-15},
    {{0x1.0c8e000000000p+20, 0x0.0p+0, 0x0.0p+0}, 0x0.0p+0, 0x0.0p+0, -0x1.4226e40000001p+22},
    {{0x1.3880000000000p+13, 0x1.3880000000000p+14, -0x1.d4c0000000000p+14},
     -0x1.21edb58a5e5cap+6, 0x1.fb7ac672cf11ep+5, -0x1.81f265d9324c8p+22},
};

TEST(Geodetic, PinnedBitsOnEveryBuild) {
    for (const Pinned& p : PINNED) {
        double lat, lon, h;
        cartesian_to_geodetic_degrees(WGS84, p.xyz, 1, &lat, &lon, &h);
        EXPECT_EQ(lat, p.lat) << p.xyz[0] << ", " << p.xyz[1] << ", " << p.xyz[2];
        EXPECT_EQ(lon, p.lon) << p.xyz[0] << ", " << p.xyz[1] << ", " << p.xyz[2];
        EXPECT_EQ(h, p.h) << p.xyz[0] << ", " << p.xyz[1] << ", " << p.xyz[2];
    }
}

TEST(Geodetic, EachPointAloneAsInAnyPlaceOfAnArray) {
    // 37 points (two blocks of lanes and a short one), the lanes' points mixed
    // with the iteration's: near the geocentre, on the axis, NaN, far out.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> xyz;
    for (int i = 0; i < 37; ++i) {
        const double r = i % 5 == 0 ? 5e5 : i % 7 == 0 ? 1e12 : 6.4e6 + 1e5 * i;
        const double u = 0.7 * i, w = 0.3 * i - 1;
        xyz.insert(xyz.end(), {r * std::cos(w) * std::cos(u), r * std::cos(w) * std::sin(u),
                               r * std::sin(w)});
    }
    for (double z : {0.0, 6.4e6, -2e4}) xyz.insert(xyz.end(), {0.0, 0.0, z});
    xyz.insert(xyz.end(), {nan, 1.0, 2.0});
    const std::size_t n = xyz.size() / 3;
    std::vector<double> lat(n), lon(n), h(n);
    cartesian_to_geodetic_degrees(WGS84, xyz.data(), n, lat.data(), lon.data(), h.data());
    for (std::size_t i = 0; i < n; ++i) {
        double one_lat, one_lon, one_h, phi, lambda, height;
        cartesian_to_geodetic_degrees(WGS84, &xyz[3 * i], 1, &one_lat, &one_lon, &one_h);
        cartesian_to_geodetic(WGS84, &xyz[3 * i], phi, lambda, height);
        if (std::isnan(xyz[3 * i])) {
            EXPECT_TRUE(std::isnan(lat[i]) && std::isnan(one_lat) && std::isnan(phi));
            continue;
        }
        EXPECT_EQ(lat[i], one_lat) << i;
        EXPECT_EQ(lon[i], one_lon) << i;
        EXPECT_EQ(h[i], one_h) << i;
        EXPECT_EQ(lat[i], phi * (180 / PI)) << i;
        EXPECT_EQ(lon[i], lambda * (180 / PI)) << i;
        EXPECT_EQ(h[i], height) << i;
    }
}

}  // namespace
}  // namespace epochra
