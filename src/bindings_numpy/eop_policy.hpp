#ifndef EPOCHRA_BINDINGS_NUMPY_EOP_POLICY_HPP
#define EPOCHRA_BINDINGS_NUMPY_EOP_POLICY_HPP

// What happens when instants reach past the daily Earth-orientation table:
// outside it, the nearest end row is held (UT1 - UTC and the pole drift off
// by metres a month); far past its last observed day, the values are
// predictions whose error grows with their reach.  Each is answered by an
// action, "warn" (one EopWarning per call), "raise" (EopRangeError) or
// "ignore", set process-wide or for one call.

#include <cstdint>

#include "bindings_numpy/instants.hpp"
#include "bindings_numpy/numpy_support.hpp"
#include "frames/frame_graph.hpp"
#include "time/eop_status.hpp"
#include "time/time_tables.hpp"

namespace epochra::numpy_bindings {

// Whether a quantity, or the inputs of a frame pair, read the daily table.
bool reads_eop(Quantity q);
bool reads_eop(ModelQuantity q);
bool reads_eop(FrameInputs inputs);

// Applies the policy to the instants: `eop` is the call's own action
// (None: the process-wide ones).  Warns, raises or does nothing; cheap once
// the instants' span is known, so every call that hands out
// Earth-orientation values can make it.
void check_eop(Instants& instants, const py::object& eop);

// ValueError when a call's `eop` is neither None nor an action, also for a
// call that reads no Earth-orientation values and so never applies it.
void check_eop_argument(const py::object& eop);

void register_eop_policy(py::module_& m);

}  // namespace epochra::numpy_bindings

#endif  // EPOCHRA_BINDINGS_NUMPY_EOP_POLICY_HPP
