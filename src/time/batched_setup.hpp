#ifndef EPOCHRA_TIME_BATCHED_SETUP_HPP
#define EPOCHRA_TIME_BATCHED_SETUP_HPP

#include <cstddef>

#include "frames/nutation_lanes.hpp"
#include "time/date_time.hpp"

namespace epochra {

// Runs setup() on count instants whose calendar fields are stored, with the
// nutation series of NUTATION_LANES instants at a time in vector lanes.
// Every instant gets exactly the bits setup() gives it alone; instants are
// taken in order, so the first that cannot be set up is the one that throws.
// kernel is the series to use (nutation_lanes_kernel() unless a test
// chooses one).
void setup_in_lanes(DateTime* instants, std::size_t count,
                    NutationLanesKernel kernel = nutation_lanes_kernel());

}  // namespace epochra

#endif  // EPOCHRA_TIME_BATCHED_SETUP_HPP
