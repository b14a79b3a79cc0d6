#include "util/kept_blocks.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <thread>
#include <vector>

// Where blocks are mapped pages (POSIX), the tests also look at which pages
// are mapped; elsewhere every block comes from operator new.
#if (defined(__unix__) || defined(__APPLE__)) && !defined(EPOCHRA_PORTABLE_FALLBACKS)
#include <sys/mman.h>
#include <unistd.h>
#define EPOCHRA_TEST_MAPPED_BLOCKS 1
#else
#define EPOCHRA_TEST_MAPPED_BLOCKS 0
#endif

namespace {

using epochra::KEPT_BLOCK_LIMIT;
using epochra::LARGE_BLOCK_BYTES;

void* allocate_block(std::size_t bytes) { return epochra::ArrayBlocks::keeper().allocate(bytes); }
void release_block(void* block, std::size_t bytes) {
    epochra::ArrayBlocks::keeper().release(block, bytes);
}

#if EPOCHRA_TEST_MAPPED_BLOCKS

const std::size_t PAGE = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));

// mincore with the types of this system's declaration: Linux takes a void*
// and unsigned char*, macOS a const void* and char*.
template <typename Address, typename Byte>
int page_residency(int (*call)(Address, std::size_t, Byte*), const void* start, std::size_t bytes,
                   std::vector<unsigned char>& residency) {
    return call(const_cast<Address>(start), bytes, reinterpret_cast<Byte*>(residency.data()));
}

// Whether every page of [start, start + bytes) is mapped in this process.
bool mapped(const void* start, std::size_t bytes) {
    std::vector<unsigned char> residency((bytes + PAGE - 1) / PAGE);
    errno = 0;
    const int status = page_residency(::mincore, start, bytes, residency);
    return status == 0 || errno != ENOMEM;
}

#else

const std::size_t PAGE = 4096;

#endif

// Writes to every page, as filling an array would.
void fill(void* block, std::size_t bytes, unsigned char value) {
    auto* bytes_of = static_cast<unsigned char*>(block);
    for (std::size_t at = 0; at < bytes; at += PAGE) bytes_of[at] = value;
    bytes_of[bytes - 1] = value;
}

#if EPOCHRA_TEST_MAPPED_BLOCKS
// The pages of [block, block + bytes) that still hold what fill() wrote.
// A block unmapped and mapped again at the same address, as the kernel often
// does, reads as zeros; only a block that was kept still holds the marks.
// (The kernel may take back a kept block's pages when memory runs short, and
// those read as zeros too; a block of 32 MB on the test machine keeps them.)
std::size_t pages_holding(const void* block, std::size_t bytes, unsigned char value) {
    const auto* bytes_of = static_cast<const unsigned char*>(block);
    std::size_t holding = 0;
    for (std::size_t at = 0; at < bytes; at += PAGE) holding += bytes_of[at] == value ? 1 : 0;
    return holding;
}

TEST(BlockAllocator, NextLargeBlockReusesTheOneReleasedLast) {
    const std::size_t bytes = LARGE_BLOCK_BYTES + 12345;
    const std::size_t pages = (bytes + PAGE - 1) / PAGE;
    void* first = allocate_block(bytes);
    fill(first, bytes, 1);
    release_block(first, bytes);
    EXPECT_TRUE(mapped(first, bytes)) << "the released block is kept";

    void* second = allocate_block(bytes);
    EXPECT_EQ(second, first);
    EXPECT_EQ(pages_holding(second, bytes, 1), pages) << "the same pages, not fresh ones";
    fill(second, bytes, 2);
    release_block(second, bytes);
}

TEST(BlockAllocator, SmallerRequestTakesTheHeadAndUnmapsTheRest) {
    const std::size_t large = 2 * LARGE_BLOCK_BYTES;
    const std::size_t smaller = LARGE_BLOCK_BYTES + PAGE;
    void* first = allocate_block(large);
    fill(first, large, 6);
    release_block(first, large);

    void* head = allocate_block(smaller);
    ASSERT_EQ(head, first);
    EXPECT_EQ(pages_holding(head, smaller, 6), smaller / PAGE) << "the head's own pages";
    fill(head, smaller, 3);
    EXPECT_FALSE(mapped(static_cast<char*>(first) + smaller, large - smaller));
    release_block(head, smaller);

    // The kept block is now too small for the larger request: a new one,
    // and the small one goes back.
    void* fresh = allocate_block(large);
    // (Unmapped, or its address mapped afresh for the new block: no marks.)
    EXPECT_TRUE(!mapped(head, smaller) || pages_holding(head, smaller, 3) == 0);
    fill(fresh, large, 4);
    release_block(fresh, large);
}

TEST(BlockAllocator, OnlyOneBlockIsKept) {
    const std::size_t bytes = LARGE_BLOCK_BYTES;
    void* first = allocate_block(bytes);
    void* second = allocate_block(bytes);
    release_block(first, bytes);
    EXPECT_TRUE(mapped(first, bytes));
    release_block(second, bytes);  // kept instead of the first, which goes
    EXPECT_FALSE(mapped(first, bytes));
    EXPECT_TRUE(mapped(second, bytes));
}

TEST(BlockAllocator, BlocksOverTheLimitAreUnmappedAtOnce) {
    const std::size_t huge = KEPT_BLOCK_LIMIT + PAGE;  // never touched: no memory is used
    void* block = allocate_block(huge);
    ASSERT_TRUE(mapped(block, huge));
    release_block(block, huge);
    EXPECT_FALSE(mapped(block, huge));
}

#endif  // EPOCHRA_TEST_MAPPED_BLOCKS

TEST(BlockAllocator, SmallBlocksComeFromOperatorNew) {
    const std::size_t bytes = LARGE_BLOCK_BYTES - 1;
    void* block = allocate_block(bytes);
    fill(block, bytes, 5);
    release_block(block, bytes);  // a mismatch with operator new fails under the sanitizers
}

TEST(BlockAllocator, ImpossibleSizesThrow) {
    EXPECT_THROW(allocate_block(std::numeric_limits<std::size_t>::max()), std::bad_alloc);
    epochra::BlockAllocator<double> doubles;
    EXPECT_THROW(doubles.allocate(std::numeric_limits<std::size_t>::max() / 4), std::bad_alloc);
}

TEST(BlockAllocator, ThreadsNeverShareABlock) {
    // Each thread marks its block and checks the mark before releasing it: a
    // block handed to two threads at once would show the other's mark.
    const std::size_t bytes = LARGE_BLOCK_BYTES;
    std::vector<std::thread> threads;
    std::vector<int> clashes(4, 0);
    for (int id = 0; id < 4; ++id) {
        threads.emplace_back([&, id] {
            for (int round = 0; round < 25; ++round) {
                auto* block = static_cast<unsigned char*>(allocate_block(bytes));
                const auto mark = static_cast<unsigned char>(16 * id + round % 16);
                block[0] = mark;
                block[bytes - 1] = mark;
                std::this_thread::yield();
                if (block[0] != mark || block[bytes - 1] != mark) ++clashes[id];
                release_block(block, bytes);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(clashes, std::vector<int>(4, 0));
}

}  // namespace
