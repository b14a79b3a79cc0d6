#include "frames/iau2006/earth_rotation_angle.hpp"

#include <cmath>

#include "frames/iau2006/series_support.hpp"

namespace epochra {
namespace iau2006 {

double earth_rotation_angle(double ut1_1, double ut1_2) {
    // 1.00273781191135448 Tu turns = Tu (whole days, dropped) + the fractions
    // of the two parts + 0.00273781191135448 Tu.
    const double days = (ut1_1 - J2000_JD) + ut1_2;
    const double day_fraction = std::fmod(ut1_1, 1.0) + std::fmod(ut1_2, 1.0);
    const double turns = day_fraction + 0.7790572732640 + 0.00273781191135448 * days;
    double angle = std::fmod(TWO_PI * turns, TWO_PI);
    if (angle < 0.0) {
        angle += TWO_PI;
    }
    return angle;
}

}  // namespace iau2006
}  // namespace epochra
