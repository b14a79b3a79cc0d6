#ifndef EPOCHRA_FRAMES_IAU2006_EARTH_ROTATION_ANGLE_HPP
#define EPOCHRA_FRAMES_IAU2006_EARTH_ROTATION_ANGLE_HPP

// The Earth rotation angle (IAU 2000): the angle from the CIO to the TIO
// along the CIP equator.  IERS Conventions (2010), equation 5.15:
//   ERA = 2 pi (0.7790572732640 + 1.00273781191135448 Tu),
// Tu = JD(UT1) - 2451545.0.

namespace epochra {
namespace iau2006 {

// Radians in [0, 2 pi), at the UT1 two-part Julian Date ut1_1 + ut1_2.  The
// whole turns of each part are dropped before anything is added, so a split
// of (day, fraction) or (J2000, days) keeps the fraction of the day exact:
// one double Julian Date would resolve only about 40 microseconds.
double earth_rotation_angle(double ut1_1, double ut1_2);

// std::fmod(v, 2 pi) to the bit, 2 pi being the double nearest to it: the
// remainder is exact, so any way to it gives the same bits; angles below
// 2048 radians in whole-number arithmetic, the rest by the library.
double remainder_of_two_pi(double v);

// Its rate, radians per second of UT1, is EARTH_ROTATION_RATE
// (frames/earth_rotation_rate.hpp), which both chains turn with.

}  // namespace iau2006
}  // namespace epochra

#endif  // EPOCHRA_FRAMES_IAU2006_EARTH_ROTATION_ANGLE_HPP
