#ifndef EPOCHRA_FRAMES_EARTH_ROTATION_RATE_HPP
#define EPOCHRA_FRAMES_EARTH_ROTATION_RATE_HPP

namespace epochra {

// The Earth's rotation rate in rad/s: the rate of the Earth rotation angle
// (IAU 2000), 2 pi * 1.00273781191135448 / 86400 per second of UT1, the value
// Vallado et al. (2006), AIAA 2006-6753, use for TEME <-> ITRF velocities.
// The literal is one unit in the last place below the product computed in
// double (7.29211514670698e-5), a part in 1e16; it is kept as written, for the
// classical velocities' bits, and serves the CIRS -> TIRS step as well.  (The
// rate of Greenwich mean sidereal time, IAU 1982, is 7.2921158553e-5.)
inline constexpr double EARTH_ROTATION_RATE = 7.292115146706979e-5;

}  // namespace epochra

#endif  // EPOCHRA_FRAMES_EARTH_ROTATION_RATE_HPP
