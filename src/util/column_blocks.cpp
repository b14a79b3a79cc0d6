#include "util/column_blocks.hpp"

#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#include "util/huge_pages.hpp"

#if (defined(__unix__) || defined(__APPLE__)) && !defined(EPOCHRA_PORTABLE_FALLBACKS)
#include <sys/mman.h>
#include <unistd.h>
#define EPOCHRA_LAZY_FREE 1
#else
#define EPOCHRA_LAZY_FREE 0
#endif

namespace epochra {

namespace {

struct KeptBlock {
    void* start;
    std::size_t bytes;
};

// At most this many blocks are kept: KEPT_COLUMN_BYTES of the smallest.
constexpr std::size_t MOST_KEPT = KEPT_COLUMN_BYTES / KEPT_COLUMN_MIN_BYTES;

// The blocks kept, the one released last at the back, and their bytes in
// all.  Room for MOST_KEPT is made at once, so that keeping a block never
// allocates.
struct Kept {
    Kept() { blocks.reserve(MOST_KEPT); }
    std::mutex mutex;
    std::vector<KeptBlock> blocks;
    std::size_t bytes = 0;
};

// Made by the first allocate_column_block of a kept size, before any such
// block is released; never destroyed, as columns may outlive the statics.
Kept& kept() {
    static Kept* const blocks = new Kept;
    return *blocks;
}

// Marks the whole pages inside the block as free to be taken back.
void offer_back(void* start, std::size_t bytes) {
#if EPOCHRA_LAZY_FREE && defined(MADV_FREE)
    static const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t first = (begin + page - 1) & ~(page - 1);
    const std::uintptr_t last = (begin + bytes) & ~(page - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_FREE);
#else
    (void)start;
    (void)bytes;
#endif
}

}  // namespace

void* allocate_column_block(std::size_t bytes) {
    if (bytes >= KEPT_COLUMN_MIN_BYTES) {
        Kept& k = kept();
        const std::lock_guard<std::mutex> lock(k.mutex);
        for (std::size_t i = k.blocks.size(); i-- > 0;) {
            if (k.blocks[i].bytes == bytes) {
                void* const start = k.blocks[i].start;
                k.bytes -= bytes;
                k.blocks.erase(k.blocks.begin() + static_cast<std::ptrdiff_t>(i));
                return start;  // advised when it was first handed out
            }
        }
    }
    void* const block = ::operator new(bytes);
    advise_huge_pages(block, bytes);
    return block;
}

void release_column_block(void* block, std::size_t bytes) noexcept {
    if (block == nullptr) return;
    if (bytes < KEPT_COLUMN_MIN_BYTES || bytes > KEPT_COLUMN_BYTES) {
        ::operator delete(block);
        return;
    }
    offer_back(block, bytes);
    Kept& k = kept();
    const std::lock_guard<std::mutex> lock(k.mutex);
    // The oldest go back until this one fits.
    std::size_t oldest = 0;
    while (k.bytes + bytes > KEPT_COLUMN_BYTES || k.blocks.size() - oldest == MOST_KEPT) {
        ::operator delete(k.blocks[oldest].start);
        k.bytes -= k.blocks[oldest].bytes;
        ++oldest;
    }
    k.blocks.erase(k.blocks.begin(), k.blocks.begin() + static_cast<std::ptrdiff_t>(oldest));
    k.blocks.push_back({block, bytes});
    k.bytes += bytes;
}

}  // namespace epochra
