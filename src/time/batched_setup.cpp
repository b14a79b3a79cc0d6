#include "time/batched_setup.hpp"

#include <algorithm>

#include "time/setup_phases.hpp"

namespace epochra {

namespace {

// Writes one instant's inputs of the series into lane `lane`.
void fill_lane(NutationLanesIn& in, int lane, double t, const FundamentalSinesCosines& p) {
    in.t[lane] = t;
    in.sin_l[lane] = p.sin_l;
    in.cos_l[lane] = p.cos_l;
    in.sin_lp[lane] = p.sin_lp;
    in.cos_lp[lane] = p.cos_lp;
    in.sin_f[lane] = p.sin_f;
    in.cos_f[lane] = p.cos_f;
    in.sin_d[lane] = p.sin_d;
    in.cos_d[lane] = p.cos_d;
    in.sin_om[lane] = p.sin_om;
    in.cos_om[lane] = p.cos_om;
}

}  // namespace

void setup_in_lanes(DateTime* instants, std::size_t count, NutationLanesKernel kernel) {
    for (std::size_t first = 0; first < count; first += NUTATION_LANES) {
        DateTime* group = instants + first;
        const int used = static_cast<int>(std::min<std::size_t>(NUTATION_LANES, count - first));
        NutationLanesIn in;
        SetupBetweenHalves between[NUTATION_LANES];
        for (int lane = 0; lane < used; ++lane) {
            between[lane] = setup_before_series(group[lane]);
            fill_lane(in, lane, group[lane].centuries_tt, between[lane].phases);
        }
        // Lanes past the end repeat the first instant: finite inputs whose
        // results are thrown away.
        for (int lane = used; lane < NUTATION_LANES; ++lane) {
            fill_lane(in, lane, group[0].centuries_tt, between[0].phases);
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
