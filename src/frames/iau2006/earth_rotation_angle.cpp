#include "frames/iau2006/earth_rotation_angle.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>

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

// 2 pi = TWO_PI_UNITS 2^-50 exactly: 2 pi lies in [4, 8), so its last bit
// is worth 2^-50.
constexpr double UNIT = 1.0 / 1125899906842624.0;  // 2^-50
constexpr std::uint64_t TWO_PI_UNITS = static_cast<std::uint64_t>(TWO_PI / UNIT);

}  // namespace

double remainder_of_two_pi(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    const int exponent = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
    // Below 4 in magnitude (zeros and subnormals too), v is below 2 pi and
    // is its own remainder.
    if (exponent < 2) return v;
    // From 2^11 on, and infinities and NaNs: the library.
    if (exponent > 10) return std::fmod(v, TWO_PI);
    // |v| = significand 2^(exponent - 52): in units of 2^-50 a whole number
    // below 2^61, and the remainder of the whole number is that of |v|, a
    // whole number of units below 2^53 and so exact as a double.  The sign
    // is v's, as fmod's is, zeros included.
    const std::uint64_t hidden = std::uint64_t{1} << 52;
    const std::uint64_t significand = (bits & (hidden - 1)) | hidden;
    const std::uint64_t units = significand << (exponent - 2);
    const double magnitude = static_cast<double>(units % TWO_PI_UNITS) * UNIT;
    return (bits >> 63) != 0 ? -magnitude : magnitude;
}

double earth_rotation_angle(double ut1_1, double ut1_2) {
    // 1.00273781191135448 Tu turns = Tu (whole days, dropped) + the fractions
    // of the two parts + 0.00273781191135448 Tu.
    const double days = (ut1_1 - J2000_JD) + ut1_2;
    const double day_fraction = fraction_of_turn(ut1_1) + fraction_of_turn(ut1_2);
    const double turns = day_fraction + 0.7790572732640 + 0.00273781191135448 * days;
    double angle = remainder_of_two_pi(TWO_PI * turns);
    if (angle < 0.0) {
        angle += TWO_PI;
    }
    return angle;
}

}  // namespace iau2006
}  // namespace epochra
