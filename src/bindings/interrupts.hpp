#ifndef EPOCHRA_BINDINGS_INTERRUPTS_HPP
#define EPOCHRA_BINDINGS_INTERRUPTS_HPP

// Long calls answer Ctrl-C.  Between chunks of work (a sequence being made, a
// list being filled; CHUNK_INSTANTS each, util/chunks.hpp) the binding asks
// the interpreter to run the handlers of any signals that arrived; when one
// raises (KeyboardInterrupt for SIGINT), the exception leaves the call and
// everything made so far is freed.

#include <cstddef>

#include <pybind11/pybind11.h>

#include "util/chunks.hpp"

namespace epochra::bindings {

// Runs pending signal handlers; throws what a handler raised.
inline void raise_if_interrupted() {
    if (PyErr_CheckSignals() != 0) throw pybind11::error_already_set();
}

}  // namespace epochra::bindings

#endif  // EPOCHRA_BINDINGS_INTERRUPTS_HPP
