#ifndef EPOCHRA_UTIL_COLUMN_BLOCKS_HPP
#define EPOCHRA_UTIL_COLUMN_BLOCKS_HPP

// Storage for the columns of instants, kept for reuse.  A million instants'
// column is 4 or 8 MB; the C library maps a block that large afresh for every
// column and unmaps it when the column goes, so every new set of instants
// waits while the kernel clears and faults in fresh pages, which costs about
// as much as computing the quantities that fill them.  Blocks of
// KEPT_COLUMN_MIN_BYTES and more are therefore kept when released, up to
// KEPT_COLUMN_BYTES in all (the oldest given back first), and handed out
// again to the next column of the same size: a program that makes one set of
// instants after another, of one size, writes to pages that are already there.
//
// A kept block is offered back to the kernel lazily where the system allows
// it (MADV_FREE): its pages stay counted in the resident set, but the kernel
// takes them back, without writing them anywhere, as soon as memory runs
// short, and a block reused after that gets fresh pages.  Its contents are
// never read: a column is written in full before it is read.

#include <cstddef>

namespace epochra {

inline constexpr std::size_t KEPT_COLUMN_MIN_BYTES = std::size_t{1} << 20;
inline constexpr std::size_t KEPT_COLUMN_BYTES = std::size_t{256} << 20;

// Room for `bytes` bytes, aligned for any number; throws std::bad_alloc when
// there is none.  Blocks of 2 MiB and more are offered huge pages
// (util/huge_pages.hpp).
void* allocate_column_block(std::size_t bytes);

// Gives back a block from allocate_column_block(bytes), with the same `bytes`.
void release_column_block(void* block, std::size_t bytes) noexcept;

}  // namespace epochra

#endif  // EPOCHRA_UTIL_COLUMN_BLOCKS_HPP
