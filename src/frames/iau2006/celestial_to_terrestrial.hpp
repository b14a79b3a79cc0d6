#ifndef EPOCHRA_FRAMES_IAU2006_CELESTIAL_TO_TERRESTRIAL_HPP
#define EPOCHRA_FRAMES_IAU2006_CELESTIAL_TO_TERRESTRIAL_HPP

// The whole CIO-based chain, GCRS -> CIRS -> TIRS -> ITRS (IERS Conventions
// 2010, equation 5.1), by IAU 2006/2000A: one assembly of the steps of this
// folder.

#include <Eigen/Core>

namespace epochra {
namespace iau2006 {

// One instant: both times as two-part Julian Dates, the pole and the
// celestial pole offsets in radians.
struct EarthOrientationInputs {
    double tt1, tt2;    // TT, for the series and s'
    double ut1_1, ut1_2;  // UT1, for the Earth rotation angle
    double xp, yp;      // polar motion
    double dx, dy;      // celestial pole offsets, added to the model's X and Y (0 to leave out)
};

// The steps' matrices: GCRS to CIRS, the Earth rotation R3(ERA) (CIRS to
// TIRS), and TIRS to ITRS.
struct IntermediateMatrices {
    Eigen::Matrix3d gcrs_to_cirs;
    Eigen::Matrix3d cirs_to_tirs;
    Eigen::Matrix3d tirs_to_itrs;
};

IntermediateMatrices intermediate_matrices(const EarthOrientationInputs& at);

// GCRS to ITRS, tirs_to_itrs * cirs_to_tirs * gcrs_to_cirs; its transpose
// turns ITRS coordinates into GCRS ones.  The CIO locator s is taken from
// the model's X and Y, before the offsets are added (a change of s below
// 1e-16 rad).
Eigen::Matrix3d gcrs_to_itrs(const EarthOrientationInputs& at);

}  // namespace iau2006
}  // namespace epochra

#endif  // EPOCHRA_FRAMES_IAU2006_CELESTIAL_TO_TERRESTRIAL_HPP
