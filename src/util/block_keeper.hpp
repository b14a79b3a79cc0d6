#ifndef EPOCHRA_UTIL_BLOCK_KEEPER_HPP
#define EPOCHRA_UTIL_BLOCK_KEEPER_HPP

// Large blocks of memory kept after release for the next request that fits.
// The C library maps a block of many megabytes afresh for every request and
// unmaps it on release, so each new array of a million instants waits while
// the kernel clears and faults in pages it has just taken back.  A keeper
// holds released blocks instead and hands them out again, so a program that
// makes one set of instants after another writes to pages already there.
//
// A kept block is offered back to the kernel lazily where the system allows
// it (MADV_FREE): its pages stay counted in the resident set, but the kernel
// takes them back, without writing them anywhere, as soon as memory runs
// short, and a block reused after that gets fresh pages.  Its contents are
// dead: whoever takes it writes before reading.
//
// Every block of 2 MiB and more is offered transparent huge pages
// (util/huge_pages.hpp) when it is first handed out.  Blocks smaller than
// the keeper's smallest kept size come from operator new and go straight
// back to it: the C library's allocator reuses those by itself.

#include <cstddef>
#include <limits>
#include <mutex>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace epochra {

// How a keeper takes, keeps and lends its blocks.
struct KeepingRules {
    std::size_t smallest_kept;  // blocks under this many bytes are not kept
    std::size_t kept_bytes;     // the most bytes kept at once; a larger block goes back at once
    std::size_t kept_blocks;    // the most blocks kept at once, the oldest given back first
    // Kept blocks are whole pages mapped by the keeper, and a kept block
    // larger than a request lends it its head, the rest unmapped.  Otherwise
    // they come from operator new and only a request of the same size takes
    // one.  Where the system cannot map pages, mapped blocks are not kept.
    bool mapped;
};

class BlockKeeper {
public:
    explicit BlockKeeper(KeepingRules rules);
    BlockKeeper(const BlockKeeper&) = delete;
    BlockKeeper& operator=(const BlockKeeper&) = delete;

    // Room for `bytes` bytes, aligned for any object; throws std::bad_alloc
    // when there is none.
    void* allocate(std::size_t bytes);

    // Gives back a block from allocate(bytes), with the same `bytes`.
    void release(void* block, std::size_t bytes) noexcept;

private:
    struct Block {
        void* start;
        std::size_t bytes;  // for mapped blocks, a whole number of pages
    };

    bool keeps(std::size_t bytes) const { return bytes >= rules_.smallest_kept; }
    std::size_t kept_size(std::size_t bytes) const;  // 0 if it cannot be had
    void* take_kept(std::size_t size);
    void* obtain(std::size_t size);
    void give_back(const Block& block) noexcept;

    KeepingRules rules_;
    std::mutex mutex_;
    std::vector<Block> kept_;  // the one released last at the back
    std::size_t kept_total_ = 0;
};

// A standard allocator over the keeper that Blocks::keeper() returns.  With
// LeaveUnset, vectors leave new numbers unset: resize(n) on a
// std::vector<double> writes n zeros, which a column about to be filled
// throws away, a pass over fresh memory as long as the filling itself.
// Elements given a value (push_back, resize(n, value), copies) are
// constructed as usual; only the value-initialisation of resize(n) and
// vector(n) is skipped.  All instances are interchangeable.
template <class T, class Blocks, bool LeaveUnset>
struct KeptBlockAllocator {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = KeptBlockAllocator<U, Blocks, LeaveUnset>;
    };

    KeptBlockAllocator() noexcept = default;
    template <class U>
    KeptBlockAllocator(const KeptBlockAllocator<U, Blocks, LeaveUnset>&) noexcept {}  // NOLINT: rebinding

    T* allocate(std::size_t count) {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(Blocks::keeper().allocate(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept {
        Blocks::keeper().release(block, count * sizeof(T));
    }

    // Default-initialised where LeaveUnset: a number keeps whatever the memory
    // holds.
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible<U>::value) {
        if (LeaveUnset) {
            ::new (static_cast<void*>(p)) U;
        } else {
            ::new (static_cast<void*>(p)) U();
        }
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

template <class T, class U, class Blocks, bool LeaveUnset>
bool operator==(const KeptBlockAllocator<T, Blocks, LeaveUnset>&,
                const KeptBlockAllocator<U, Blocks, LeaveUnset>&) noexcept {
    return true;
}
template <class T, class U, class Blocks, bool LeaveUnset>
bool operator!=(const KeptBlockAllocator<T, Blocks, LeaveUnset>&,
                const KeptBlockAllocator<U, Blocks, LeaveUnset>&) noexcept {
    return false;
}

}  // namespace epochra

#endif  // EPOCHRA_UTIL_BLOCK_KEEPER_HPP
