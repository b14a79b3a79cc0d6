#ifndef EPOCHRA_FRAMES_GEODETIC_HPP
#define EPOCHRA_FRAMES_GEODETIC_HPP

// Geodetic latitude, longitude and height on an ellipsoid of revolution, and
// the Earth-fixed (ITRF) x, y, z of the same point.
//
// Latitude is geodetic: the angle between the equator and the ellipsoid's
// normal through the point; longitude is east of the x axis; height is along
// that normal, negative below the ellipsoid.  Lengths are in the unit of the
// semi-major axis a (metres for the named ellipsoids).
//
// The inverse (x, y, z -> latitude, height) is exact and converges for every
// point, the geocentre included: see geodetic.cpp.

#include <cstddef>

namespace epochra {

struct Ellipsoid {
    double a;  // equatorial radius (semi-major axis)
    double f;  // flattening (a - b) / a, 0 <= f < 1
};

// WGS 84 (NIMA TR8350.2, 3rd ed., 2000, table 3.1) and GRS 80 (Moritz,
// Geodetic Reference System 1980, Bulletin Geodesique 54, 1980); f of GRS 80 is
// the derived 1 / 298.257222101.
inline constexpr Ellipsoid WGS84{6378137.0, 1.0 / 298.257223563};
inline constexpr Ellipsoid GRS80{6378137.0, 1.0 / 298.257222101};

// Earth-fixed x, y, z of the point at geodetic latitude lat and longitude lon
// (radians) and height h.
void geodetic_to_cartesian(const Ellipsoid& e, double lat, double lon, double h, double xyz[3]);

// Geodetic latitude in [-pi/2, pi/2] and longitude in (-pi, pi] (radians) and
// height of the point x, y, z.  On the polar axis the longitude is 0; at the
// geocentre the point is taken under the north pole (latitude pi/2, height -b).
// A NaN or infinite coordinate gives NaN for all three.
void cartesian_to_geodetic(const Ellipsoid& e, const double xyz[3], double& lat, double& lon,
                           double& h);

// The same over count points, angles in degrees: lat, lon, h one value per
// point; xyz three per point, one point after another.
void geodetic_to_cartesian_degrees(const Ellipsoid& e, const double* lat, const double* lon,
                                   const double* h, std::size_t count, double* xyz);
void cartesian_to_geodetic_degrees(const Ellipsoid& e, const double* xyz, std::size_t count,
                                   double* lat, double* lon, double* h);

}  // namespace epochra

#endif  // EPOCHRA_FRAMES_GEODETIC_HPP
