#ifndef EPOCHRA_UTIL_KEPT_BLOCKS_HPP
#define EPOCHRA_UTIL_KEPT_BLOCKS_HPP

// The two stores of large blocks (util/block_keeper.hpp), by what they hold.
//
// Arrays of instants: a million instants take 176 MB, one block.  Blocks of
// LARGE_BLOCK_BYTES and more are mapped pages; one is kept, the one released
// last, and the next large block that fits in it takes its head.  At most
// KEPT_BLOCK_LIMIT bytes are kept; larger blocks are unmapped at once.
//
// Columns of instants: a million instants' column is 4 or 8 MB, and a set of
// instants holds several of each size.  Blocks of KEPT_COLUMN_MIN_BYTES and
// more are kept, up to KEPT_COLUMN_BYTES in all, and handed out again to the
// next column of the same size.  A column's numbers are all written before
// they are read, so its vector leaves them unset.

#include <cstddef>
#include <vector>

#include "util/block_keeper.hpp"

namespace epochra {

// From here up, arrays' blocks are mapped and may be kept: the largest size
// the C library's allocator keeps for reuse by itself (glibc's highest
// dynamic mmap threshold).
inline constexpr std::size_t LARGE_BLOCK_BYTES = std::size_t{32} << 20;
// The largest array block kept after release: about six million instants.
inline constexpr std::size_t KEPT_BLOCK_LIMIT = std::size_t{1} << 30;

inline constexpr std::size_t KEPT_COLUMN_MIN_BYTES = std::size_t{1} << 20;
inline constexpr std::size_t KEPT_COLUMN_BYTES = std::size_t{256} << 20;

struct ArrayBlocks {
    static BlockKeeper& keeper();
};
struct ColumnBlocks {
    static BlockKeeper& keeper();
};

template <class T>
using BlockAllocator = KeptBlockAllocator<T, ArrayBlocks, false>;

// A column of numbers that are all written before they are read.
template <class T>
using UnsetVector = std::vector<T, KeptBlockAllocator<T, ColumnBlocks, true>>;

}  // namespace epochra

#endif  // EPOCHRA_UTIL_KEPT_BLOCKS_HPP
