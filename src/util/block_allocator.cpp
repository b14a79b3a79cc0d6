#include "util/block_allocator.hpp"

#include <mutex>
#include <utility>

#include "util/huge_pages.hpp"

#if (defined(__unix__) || defined(__APPLE__)) && !defined(EPOCHRA_PORTABLE_FALLBACKS)
#include <sys/mman.h>
#include <unistd.h>
#define EPOCHRA_MAPPED_BLOCKS 1
#else
#define EPOCHRA_MAPPED_BLOCKS 0
#endif

namespace epochra {

#if EPOCHRA_MAPPED_BLOCKS

namespace {

struct MappedBlock {
    void* start = nullptr;
    std::size_t bytes = 0;  // a whole number of pages
};

std::mutex kept_mutex;
MappedBlock kept;  // the block released last, or none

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

MappedBlock take_kept() {
    const std::lock_guard<std::mutex> lock(kept_mutex);
    return std::exchange(kept, MappedBlock{});
}

void unmap(const MappedBlock& block) {
    if (block.start != nullptr) ::munmap(block.start, block.bytes);
}

}  // namespace

void* allocate_block(std::size_t bytes) {
    if (bytes < LARGE_BLOCK_BYTES) {
        void* block = ::operator new(bytes);
        advise_huge_pages(block, bytes);
        return block;
    }
    const std::size_t wanted = whole_pages(bytes);
    if (wanted == 0) throw std::bad_alloc();

    const MappedBlock reused = take_kept();
    if (reused.bytes >= wanted) {
        // Only the head is needed; the rest goes back now.
        if (reused.bytes > wanted) {
            ::munmap(static_cast<char*>(reused.start) + wanted, reused.bytes - wanted);
        }
        return reused.start;  // advised when it was mapped
    }
    unmap(reused);

    void* start =
        ::mmap(nullptr, wanted, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) throw std::bad_alloc();
    advise_huge_pages(start, wanted);
    return start;
}

void release_block(void* block, std::size_t bytes) noexcept {
    if (bytes < LARGE_BLOCK_BYTES) {
        ::operator delete(block);
        return;
    }
    const MappedBlock released{block, whole_pages(bytes)};
    if (released.bytes > KEPT_BLOCK_LIMIT) {
        unmap(released);
        return;
    }
#ifdef MADV_FREE
    // The contents are dead: the kernel may drop the pages instead of
    // swapping them, and a later write takes a fresh page if it did.
    ::madvise(released.start, released.bytes, MADV_FREE);
#endif
    MappedBlock replaced;
    {
        const std::lock_guard<std::mutex> lock(kept_mutex);
        replaced = std::exchange(kept, released);
    }
    unmap(replaced);
}

#else  // no mmap: every block from operator new

void* allocate_block(std::size_t bytes) {
    void* block = ::operator new(bytes);
    advise_huge_pages(block, bytes);
    return block;
}

void release_block(void* block, std::size_t) noexcept { ::operator delete(block); }

#endif

}  // namespace epochra
