/*
 * Builds the three elementary rotation matrices, each from one sine and cosine pair written row by
 * row.
 */
#include "frames/rotations.hpp"

#include "util/angles.hpp"

namespace epochra {

Eigen::Matrix3d r1(double angle) {
    double s;
    double c;
    sin_cos(angle, s, c);
    Eigen::Matrix3d m;
    // clang-format off
    m << 1, 0, 0,
         0, c, s,
         0, -s, c;
    // clang-format on
    return m;
}

// The minus sign is in the upper row, unlike in r1 and r3: a quarter turn takes +z to -x.
Eigen::Matrix3d r2(double angle) {
    double s;
    double c;
    sin_cos(angle, s, c);
    Eigen::Matrix3d m;
    // clang-format off
    m << c, 0, -s,
         0, 1, 0,
         s, 0, c;
    // clang-format on
    return m;
}

Eigen::Matrix3d r3(double angle) {
    double s;
    double c;
    sin_cos(angle, s, c);
    Eigen::Matrix3d m;
    // clang-format off
    m << c, s, 0,
         -s, c, 0,
         0, 0, 1;
    // clang-format on
    return m;
}

}  // namespace epochra
