#include "util/block_keeper.hpp"

#include <cstdint>

#include "util/huge_pages.hpp"

#if (defined(__unix__) || defined(__APPLE__)) && !defined(EPOCHRA_PORTABLE_FALLBACKS)
#include <sys/mman.h>
#include <unistd.h>
#define EPOCHRA_MAPPED_BLOCKS 1
#else
#define EPOCHRA_MAPPED_BLOCKS 0
#endif

namespace epochra {

namespace {

#if EPOCHRA_MAPPED_BLOCKS

std::size_t page_size() {
    static const std::size_t size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

// `bytes` rounded up to whole pages; 0 if that overflows.
std::size_t whole_pages(std::size_t bytes) {
    const std::size_t page = page_size();
    if (bytes > std::numeric_limits<std::size_t>::max() - (page - 1)) return 0;
    return (bytes + page - 1) / page * page;
}

void* map_pages(std::size_t bytes) {
    void* start =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) throw std::bad_alloc();
    return start;
}

void unmap_pages(void* start, std::size_t bytes) noexcept { ::munmap(start, bytes); }

#else

// Never called: mapped blocks are not kept where pages cannot be mapped.
std::size_t whole_pages(std::size_t bytes) { return bytes; }
void* map_pages(std::size_t bytes) { return ::operator new(bytes); }
void unmap_pages(void* start, std::size_t) noexcept { ::operator delete(start); }

#endif

// The contents are dead: the kernel may drop the whole pages inside the
// block instead of swapping them, and a later write takes a fresh page if
// it did.
void offer_back(void* start, std::size_t bytes) noexcept {
#if EPOCHRA_MAPPED_BLOCKS && defined(MADV_FREE)
    const std::uintptr_t page = page_size();
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t first = (begin + page - 1) & ~(page - 1);
    const std::uintptr_t last = (begin + bytes) & ~(page - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_FREE);
#else
    (void)start;
    (void)bytes;
#endif
}

KeepingRules effective(KeepingRules rules) {
    if (rules.mapped && !EPOCHRA_MAPPED_BLOCKS) {
        rules.smallest_kept = std::numeric_limits<std::size_t>::max();
    }
    return rules;
}

}  // namespace

BlockKeeper::BlockKeeper(KeepingRules rules) : rules_(effective(rules)) {
    // Keeping a block never allocates.
    kept_.reserve(rules_.kept_blocks);
}

std::size_t BlockKeeper::kept_size(std::size_t bytes) const {
    return rules_.mapped ? whole_pages(bytes) : bytes;
}

void* BlockKeeper::take_kept(std::size_t size) {
    const std::lock_guard<std::mutex> lock(mutex_);
    // The newest that fits: the same size, or for mapped blocks any larger.
    for (std::size_t i = kept_.size(); i-- > 0;) {
        const Block block = kept_[i];
        if (block.bytes == size || (rules_.mapped && block.bytes > size)) {
            kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(i));
            kept_total_ -= block.bytes;
            if (block.bytes > size) {
                // Only the head is lent; the rest goes back now.
                unmap_pages(static_cast<char*>(block.start) + size, block.bytes - size);
            }
            return block.start;  // advised when it was first handed out
        }
    }
    if (rules_.mapped) {
        // Mapped blocks too small for this request are too small for the
        // larger arrays the program has moved on to: they go back.
        for (const Block& block : kept_) unmap_pages(block.start, block.bytes);
        kept_.clear();
        kept_total_ = 0;
    }
    return nullptr;
}

void* BlockKeeper::obtain(std::size_t size) {
    void* const block = rules_.mapped ? map_pages(size) : ::operator new(size);
    advise_huge_pages(block, size);
    return block;
}

void BlockKeeper::give_back(const Block& block) noexcept {
    if (rules_.mapped) {
        unmap_pages(block.start, block.bytes);
    } else {
        ::operator delete(block.start);
    }
}

void* BlockKeeper::allocate(std::size_t bytes) {
    if (!keeps(bytes)) {
        void* const block = ::operator new(bytes);
        advise_huge_pages(block, bytes);
        return block;
    }
    const std::size_t size = kept_size(bytes);
    if (size == 0) throw std::bad_alloc();
    if (void* const reused = take_kept(size)) return reused;
    return obtain(size);
}

void BlockKeeper::release(void* start, std::size_t bytes) noexcept {
    if (start == nullptr) return;
    if (!keeps(bytes)) {
        ::operator delete(start);
        return;
    }
    const Block released{start, kept_size(bytes)};
    if (released.bytes > rules_.kept_bytes || rules_.kept_blocks == 0) {
        give_back(released);
        return;
    }
    offer_back(released.start, released.bytes);
    const std::lock_guard<std::mutex> lock(mutex_);
    // The oldest go back until this one fits.
    std::size_t oldest = 0;
    while (kept_total_ + released.bytes > rules_.kept_bytes ||
           kept_.size() - oldest == rules_.kept_blocks) {
        give_back(kept_[oldest]);
        kept_total_ -= kept_[oldest].bytes;
        ++oldest;
    }
    kept_.erase(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(oldest));
    kept_.push_back(released);
    kept_total_ += released.bytes;
}

}  // namespace epochra
