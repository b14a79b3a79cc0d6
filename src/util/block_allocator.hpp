#ifndef EPOCHRA_UTIL_BLOCK_ALLOCATOR_HPP
#define EPOCHRA_UTIL_BLOCK_ALLOCATOR_HPP

// Storage for arrays of instants.  A million instants take 176 MB.  The C
// library maps a block that large afresh for every array and unmaps it when
// the array goes, so each new array waits while the kernel clears and faults
// in 176 MB of fresh pages.  Blocks of LARGE_BLOCK_BYTES and more are
// therefore mapped here, and the one released last is kept for the next large
// block that fits in it, which then writes to pages that are already there.
//
// Every block of 2 MiB and more, mapped here or not, is offered to the kernel
// for transparent huge pages (util/huge_pages.hpp) as it is handed out, so
// each array gets them however it is made: a sequence, a list, a copy.
//
// The kept block is handed back to the kernel lazily (MADV_FREE): its pages
// stay counted in the resident set, but the kernel takes them back, without
// writing them anywhere, as soon as memory runs short.  At most one block of
// at most KEPT_BLOCK_LIMIT bytes is kept; larger ones are unmapped at once.
// Smaller blocks come from operator new, whose allocator reuses them itself.

#include <cstddef>
#include <limits>
#include <new>

namespace epochra {

// From here up, blocks are mapped and may be kept: the largest size the C
// library's allocator keeps for reuse by itself (glibc's highest dynamic
// mmap threshold).
inline constexpr std::size_t LARGE_BLOCK_BYTES = std::size_t{32} << 20;

// The largest block kept after release: about six million instants.
inline constexpr std::size_t KEPT_BLOCK_LIMIT = std::size_t{1} << 30;

// Room for `bytes` bytes, aligned for any object; throws std::bad_alloc when
// there is none.
void* allocate_block(std::size_t bytes);

// Gives back a block from allocate_block(bytes), with the same `bytes`.
void release_block(void* block, std::size_t bytes) noexcept;

// A standard allocator over allocate_block and release_block; all instances
// are interchangeable.
template <class T>
struct BlockAllocator {
    using value_type = T;

    BlockAllocator() noexcept = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}  // NOLINT: rebinding converts implicitly

    T* allocate(std::size_t count) {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(allocate_block(count * sizeof(T)));
    }

    void deallocate(T* block, std::size_t count) noexcept {
        release_block(block, count * sizeof(T));
    }
};

template <class T, class U>
bool operator==(const BlockAllocator<T>&, const BlockAllocator<U>&) noexcept {
    return true;
}

template <class T, class U>
bool operator!=(const BlockAllocator<T>&, const BlockAllocator<U>&) noexcept {
    return false;
}

}  // namespace epochra

#endif  // EPOCHRA_UTIL_BLOCK_ALLOCATOR_HPP
