#ifndef EPOCHRA_BINDINGS_NUMPY_INSTANTS_HPP
#define EPOCHRA_BINDINGS_NUMPY_INSTANTS_HPP

// The value behind epochra_numpy.Instants: the core's column store
// (array/instant_store.hpp), under the name the binding files use.
//
// Every Python entry point releases the GIL before it reads a column, since a
// reader may wait on a column another thread is computing, and that thread
// takes the GIL back between chunks to check for Ctrl-C.

#include <cstddef>

#include "array/instant_store.hpp"
#include "bindings_numpy/time_tables.hpp"
#include "util/chunks.hpp"

namespace epochra::numpy_bindings {

using Instants = InstantStore;

// Instants per chunk of a loop (util/chunks.hpp): a chunk of the slowest
// quantity (gast, the nutation series) takes a few milliseconds, so Ctrl-C is
// answered at once.
inline constexpr std::size_t CHUNK = CHUNK_INSTANTS;

}  // namespace epochra::numpy_bindings

#endif  // EPOCHRA_BINDINGS_NUMPY_INSTANTS_HPP
