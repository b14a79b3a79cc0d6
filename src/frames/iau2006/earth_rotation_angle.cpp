#include "frames/iau2006/earth_rotation_angle.hpp"

#include <cmath>

#include "frames/iau2006/series_support.hpp"

namespace epochra {
namespace iau2006 {

namespace {

// std::fmod(v, 1.0), the fraction of v with the sign of v, without the
// library's remainder loop: for |v| < 1 it is v itself, and for larger
// finite v the whole part is within a factor two of v, so v - trunc(v) is
// exact (Sterbenz).  Only a zero's sign can differ from fmod's, and the
// constant added below makes that vanish from the angle.
double fraction_of_turn(double v) {
    if (std::fabs(v) < 1.0) return v;
    return v - std::trunc(v);
}

}  // namespace

double earth_rotation_angle(double ut1_1, double ut1_2) {
    // 1.00273781191135448 Tu turns = Tu (whole days, dropped) + the fractions
    // of the two parts + 0.00273781191135448 Tu.
    const double days = (ut1_1 - J2000_JD) + ut1_2;
    const double day_fraction = fraction_of_turn(ut1_1) + fraction_of_turn(ut1_2);
    const double turns = day_fraction + 0.7790572732640 + 0.00273781191135448 * days;
    double angle = std::fmod(TWO_PI * turns, TWO_PI);
    if (angle < 0.0) {
        angle += TWO_PI;
    }
    return angle;
}

}  // namespace iau2006
}  // namespace epochra
