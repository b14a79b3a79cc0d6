/*
 * Splits each instant's setup in two halves, so that the nutation series between them runs once
 * for a whole group of lanes.
 */
#include "time/batched_setup.hpp"

#include "time/setup_phases.hpp"

namespace epochra {

void setup_in_lanes(DateTime* instants, std::size_t count, NutationLanesKernel kernel) {
    // One entry per lane is enough: a group's results are taken before the next group is filled.
    SetupBetweenHalves between[NUTATION_LANES];
    nutation_in_groups(
        count, kernel,
        [&](std::size_t i, int lane, double& t, FundamentalPhases<double>& phases) {
            between[lane] = setup_before_series(instants[i]);
            t = instants[i].centuries_tt;
            phases = between[lane].phases;
        },
        [&](std::size_t i, int lane, const NutationLanesOut& out) {
            setup_after_series(instants[i], between[lane],
                               {out.delta_psi[lane], out.delta_epsilon[lane]});
        });
}

}  // namespace epochra
