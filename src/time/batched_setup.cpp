#include "time/batched_setup.hpp"

#include <algorithm>

#include "time/setup_phases.hpp"

namespace epochra {

void setup_in_lanes(DateTime* instants, std::size_t count, NutationLanesKernel kernel) {
    for (std::size_t first = 0; first < count; first += NUTATION_LANES) {
        DateTime* group = instants + first;
        const int used = static_cast<int>(std::min<std::size_t>(NUTATION_LANES, count - first));
        NutationLanesIn in;
        SetupBetweenHalves between[NUTATION_LANES];
        for (int lane = 0; lane < used; ++lane) {
            between[lane] = setup_before_series(group[lane]);
            in.t[lane] = group[lane].centuries_tt;
            in.phases[lane] = between[lane].phases;
        }
        // Lanes past the end repeat the first instant: finite inputs whose
        // results are thrown away.
        for (int lane = used; lane < NUTATION_LANES; ++lane) {
            in.t[lane] = in.t[0];
            in.phases[lane] = in.phases[0];
        }
        NutationLanesOut out;
        kernel(in, out);
        for (int lane = 0; lane < used; ++lane) {
            setup_after_series(group[lane], between[lane],
                               {out.delta_psi[lane], out.delta_epsilon[lane]});
        }
    }
}

}  // namespace epochra
