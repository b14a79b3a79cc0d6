/*
 * Turns Earth-fixed positions into what ground stations see. topocentric_frame works out a
 * station's origin and unit axes once; enu_of and direction_of then project the difference from
 * station to body onto those axes. The two array functions apply them to every pair of position
 * and station, the station index running fastest.
 */
#include "frames/topocentric.hpp"

#include <cmath>

#include "util/angles.hpp"
#include "util/arctangent.hpp"

namespace epochra {

namespace {
constexpr double DEGREES_PER_RADIAN = 180 / PI;

inline double dot(const double a[3], const double b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
}  // namespace

Topocentric topocentric_frame(const Ellipsoid& e, double lat, double lon, double h) {
    Topocentric s{};
    geodetic_to_cartesian(e, lat, lon, h, s.origin);
    double sin_lat, cos_lat, sin_lon, cos_lon;
    sin_cos(lat, sin_lat, cos_lat);
    sin_cos(lon, sin_lon, cos_lon);
    // East does not depend on the latitude, so it keeps unit length even at the poles, where lon
    // alone fixes the horizontal axes.
    s.east[0] = -sin_lon;
    s.east[1] = cos_lon;
    s.east[2] = 0;
    s.north[0] = -sin_lat * cos_lon;
    s.north[1] = -sin_lat * sin_lon;
    s.north[2] = cos_lat;
    s.up[0] = cos_lat * cos_lon;
    s.up[1] = cos_lat * sin_lon;
    s.up[2] = sin_lat;
    return s;
}

void enu_of(const Topocentric& s, const double r[3], double enu[3]) {
    // The difference is complete before enu is written, so enu may be the same array as r.
    const double d[3] = {r[0] - s.origin[0], r[1] - s.origin[1], r[2] - s.origin[2]};
    enu[0] = dot(s.east, d);
    enu[1] = dot(s.north, d);
    enu[2] = dot(s.up, d);
}

void enu_components(const Topocentric* stations, std::size_t m, const double* r,
                    std::size_t count, double* enu) {
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = 0; j < m; ++j) enu_of(stations[j], r + 3 * i, enu + 3 * (i * m + j));
    }
}

void direction_of(const Topocentric& s, const double r[3], double& azimuth, double& elevation,
                  double& range) {
    const double d[3] = {r[0] - s.origin[0], r[1] - s.origin[1], r[2] - s.origin[2]};
    const double east = dot(s.east, d), north = dot(s.north, d), up = dot(s.up, d);
    double az = arctangent2(east, north) * DEGREES_PER_RADIAN;
    // -1e-17 + 360 rounds to 360, which is north again.
    if (az < 0) az = az + 360 < 360 ? az + 360 : 0.0;
    azimuth = az;
    // The horizontal length is never negative, which keeps the angle within a quarter turn of the
    // horizon. Near the zenith this holds digits that an arcsine of up / range would lose.
    elevation = arctangent2(up, std::sqrt(east * east + north * north)) * DEGREES_PER_RADIAN;
    range = std::sqrt(dot(d, d));
}

void look_angles(const Topocentric* stations, std::size_t m, const double* r, const double* v,
                 std::size_t count, double* azimuth, double* elevation, double* range,
                 double* range_rate) {
    for (std::size_t i = 0; i < count; ++i) {
        const double* ri = r + 3 * i;
        for (std::size_t j = 0; j < m; ++j) {
            // With m = 3, position 2 seen from station 1 goes to element 7.
            const std::size_t k = i * m + j;
            direction_of(stations[j], ri, azimuth[k], elevation[k], range[k]);
            // The station is fixed in the Earth-fixed frame: the range rate is
            // the body's velocity along the line of sight.
            if (range_rate) {
                const Topocentric& s = stations[j];
                const double d[3] = {ri[0] - s.origin[0], ri[1] - s.origin[1],
                                     ri[2] - s.origin[2]};
                // Dividing by the range direction_of has just stored makes d a unit vector; the
                // rate is positive when the body recedes. For d = (3, 4, 0) and v = (1, 0, 0) it
                // is 3 / 5 = 0.6.
                range_rate[k] = dot(d, v + 3 * i) / range[k];
            }
        }
    }
}

}  // namespace epochra
