#ifndef EPOCHRA_FRAMES_TOPOCENTRIC_HPP
#define EPOCHRA_FRAMES_TOPOCENTRIC_HPP

// What a station on the ground sees of a body whose Earth-fixed (ITRF) state
// is known: the local east-north-up vector, the azimuth (from north through
// east), the elevation above the plane normal to the ellipsoid, the range and
// the range rate.
//
// Geometric only: the straight line between the two positions at the same
// instant.  Left out, and so for the caller to add where it matters:
// atmospheric refraction (about 0.57 deg at the horizon, 1 arcmin at 45 deg),
// the light time (range / c: 2.3 ms at 700 km, in which a LEO satellite moves
// about 17 m), and the aberration of the station's own motion (its Earth
// rotation speed over c, up to 465 m/s / c = 1.6e-6 rad, 0.3 arcsec).

#include <cstddef>

#include "frames/geodetic.hpp"

namespace epochra {

// A station's position and local axes in the Earth-fixed frame.  The up axis
// is the ellipsoid's normal; east is along increasing longitude, north
// completes the right-handed triad.
struct Topocentric {
    double origin[3];
    double east[3];
    double north[3];
    double up[3];
};

// The frame of the station at geodetic latitude lat, longitude lon (radians)
// and height h on ellipsoid e.
Topocentric topocentric_frame(const Ellipsoid& e, double lat, double lon, double h);

// East, north, up components of r - origin.
void enu_of(const Topocentric& s, const double r[3], double enu[3]);

// Azimuth in [0, 360) and elevation in [-90, 90] (degrees), and range, of the
// Earth-fixed position r seen from s.
void direction_of(const Topocentric& s, const double r[3], double& azimuth, double& elevation,
                  double& range);

// For count Earth-fixed positions r (and velocities v, or null) seen from
// stations stations (m of them): out[i * m + j] for position i and station
// j.  Azimuth in [0, 360) and elevation in [-90, 90] are in degrees; range in
// the unit of r, range rate in that unit per second.  range_rate may be null,
// and must be when v is.
void look_angles(const Topocentric* stations, std::size_t m, const double* r, const double* v,
                 std::size_t count, double* azimuth, double* elevation, double* range,
                 double* range_rate);

// East, north, up components of each of count positions from each of m
// stations: enu[3 * (i * m + j) + k].
void enu_components(const Topocentric* stations, std::size_t m, const double* r,
                    std::size_t count, double* enu);

}  // namespace epochra

#endif  // EPOCHRA_FRAMES_TOPOCENTRIC_HPP
