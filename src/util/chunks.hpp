#ifndef EPOCHRA_UTIL_CHUNKS_HPP
#define EPOCHRA_UTIL_CHUNKS_HPP

// Instants per chunk of every long loop: the making of a sequence, the filling
// of a list or a column, the conversion of a list.  Between two chunks a loop
// may be abandoned (the Python modules check for Ctrl-C there).  A chunk of
// the slowest work, setup() with the nutation series, takes a few
// milliseconds, so an interrupt is answered at once, while a check costs a few
// nanoseconds per chunk: results and speed are the same whether or not one
// arrives.

#include <cstddef>
#include <functional>

namespace epochra {

inline constexpr std::size_t CHUNK_INSTANTS = 65536;

// Instants per group of the loops that run the nutation series in vector
// lanes for a few instants at a time and use the results at once (gast, the
// frame matrices): the results of a group, and the matrices built from them,
// stay in the L1 and L2 caches, and the lanes' set-up is amortised.
inline constexpr std::size_t GROUP_INSTANTS = 256;

// Work between two chunks of a loop, such as a check for Ctrl-C; whatever it
// throws abandons the loop.  An empty one is not called.
using BetweenChunks = std::function<void()>;

// Runs f(begin, end) over [0, n) in chunks of CHUNK_INSTANTS, calling
// between() before every chunk but the first.
template <typename F>
void in_chunks(std::size_t n, const BetweenChunks& between, F f) {
    for (std::size_t begin = 0; begin < n; begin += CHUNK_INSTANTS) {
        if (begin != 0 && between) between();
        f(begin, n - begin < CHUNK_INSTANTS ? n : begin + CHUNK_INSTANTS);
    }
}

}  // namespace epochra

#endif  // EPOCHRA_UTIL_CHUNKS_HPP
