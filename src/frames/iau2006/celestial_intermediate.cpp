#include "frames/iau2006/celestial_intermediate.hpp"

#include <cmath>

#include "frames/rotations.hpp"

namespace epochra {
namespace iau2006 {

Eigen::Matrix3d celestial_to_intermediate(double x, double y, double s) {
    const double rho2 = x * x + y * y;
    // E is undefined at the GCRS pole itself; any value gives the same matrix.
    const double e = rho2 > 0.0 ? std::atan2(y, x) : 0.0;
    const double d = std::atan(std::sqrt(rho2 / (1.0 - rho2)));
    const Eigen::Matrix3d m = r2(d) * r3(e);
    return r3(-(e + s)) * m;
}

}  // namespace iau2006
}  // namespace epochra
