/*
 * Converts angles between degrees and radians; the scalar functions hold the factors, and the
 * vector overloads and dms_to_rad call them.
 */
#include "util/angle_conversions.hpp"

#include "util/angles.hpp"

namespace epochra {

double dms_to_rad(double deg, double min, double sec) {
    return deg_to_rad((min / 60 + deg) + sec / 3600);
}

double deg_to_rad(double x) { return x * PI / 180; }

double rad_to_deg(double x) { return x * 180 / PI; }

Eigen::VectorXd deg_to_rad(const Eigen::VectorXd& v) {
    // The lambda selects the double overload; returning a VectorXd evaluates the lazy expression
    // while v is still alive.
    return v.unaryExpr([](double x) { return deg_to_rad(x); });
}

Eigen::VectorXd rad_to_deg(const Eigen::VectorXd& v) {
    return v.unaryExpr([](double x) { return rad_to_deg(x); });
}

}  // namespace epochra
