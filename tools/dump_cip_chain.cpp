// Reads instants from standard input, one per line,
//   tt1 tt2 ut1_1 ut1_2 xp yp dx dy
// (two-part Julian Dates; the pole and the offsets in radians), and writes for
// each one line: X Y s ERA s' and the nine entries of the GCRS -> ITRS matrix,
// row by row, every number as a C99 hexadecimal float (exact).  The input
// numbers may be decimal or hexadecimal (strtod reads both).
// tools/check_cip_chain.py feeds it random instants and compares with pyerfa.

#include <cstdio>

#include "frames/iau2006/celestial_to_terrestrial.hpp"
#include "frames/iau2006/cip_coordinates.hpp"
#include "frames/iau2006/earth_rotation_angle.hpp"
#include "frames/iau2006/terrestrial_intermediate.hpp"

int main() {
    using namespace epochra::iau2006;
    EarthOrientationInputs at{};
    while (std::scanf("%la %la %la %la %la %la %la %la", &at.tt1, &at.tt2, &at.ut1_1, &at.ut1_2,
                      &at.xp, &at.yp, &at.dx, &at.dy) == 8) {
        const CipCoordinates cip = cip_xys_06a(at.tt1, at.tt2);
        const Eigen::Matrix3d m = gcrs_to_itrs(at);
        std::printf("%a %a %a %a %a", cip.x, cip.y, cip.s, earth_rotation_angle(at.ut1_1, at.ut1_2),
                    tio_locator(at.tt1, at.tt2));
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                std::printf(" %a", m(i, j));
            }
        }
        std::printf("\n");
    }
    return 0;
}
