/*
 * Fills the phase table for one instant with one sin_cos call per argument, reaching the multiples
 * by repeated complex products.
 */
#include "frames/iau2006/term_phases.hpp"

#include "util/angles.hpp"

namespace epochra {
namespace iau2006 {

void fill_phase_table(const double* angles, const SeriesProducts& products, PhaseTable& table) {
    for (int j = 0; j < products.arguments; ++j) {
        double s1;
        double c1;
        sin_cos(angles[j], s1, c1);
        const int centre = products.centre[j];
        table.cos_of[centre] = 1.0;
        table.sin_of[centre] = 0.0;
        // Multiple 3 is the stored multiple 2 times e^(ia), so k must run upwards; an argument
        // whose largest multiple is 0 keeps just its centre entry.
        for (int k = 1; k <= products.largest[j]; ++k) {
            const double c = table.cos_of[centre + k - 1];
            const double s = table.sin_of[centre + k - 1];
            table.cos_of[centre + k] = c * c1 - s * s1;
            table.sin_of[centre + k] = s * c1 + c * s1;
            // e^(-ik a) is the conjugate.
            table.cos_of[centre - k] = table.cos_of[centre + k];
            table.sin_of[centre - k] = -table.sin_of[centre + k];
        }
    }
}

}  // namespace iau2006
}  // namespace epochra
