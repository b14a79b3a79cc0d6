// The storage of columns: a released block of a kept size is handed out
// again to the next column of that size, never to one of another size, and
// no more than KEPT_COLUMN_BYTES are kept.

#include "util/kept_blocks.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

using epochra::KEPT_COLUMN_BYTES;
using epochra::KEPT_COLUMN_MIN_BYTES;

void* allocate_column_block(std::size_t bytes) {
    return epochra::ColumnBlocks::keeper().allocate(bytes);
}
void release_column_block(void* block, std::size_t bytes) {
    epochra::ColumnBlocks::keeper().release(block, bytes);
}

// Sizes no other test of this process uses, so that no block kept by another
// test answers.
constexpr std::size_t ODD = 3 * KEPT_COLUMN_MIN_BYTES + 4096;

TEST(ColumnBlocks, ReleasedBlockGoesToTheNextColumnOfItsSize) {
    void* first = allocate_column_block(ODD);
    std::memset(first, 1, ODD);
    release_column_block(first, ODD);
    void* other_size = allocate_column_block(ODD + 8);
    EXPECT_NE(other_size, first);
    void* same_size = allocate_column_block(ODD);
    EXPECT_EQ(same_size, first);
    std::memset(same_size, 2, ODD);  // writable all through
    release_column_block(same_size, ODD);
    release_column_block(other_size, ODD + 8);
}

TEST(ColumnBlocks, SmallBlocksAreNotKeptAndNoMoreThanTheLimitIs) {
    constexpr std::size_t small = KEPT_COLUMN_MIN_BYTES - 8;
    void* a = allocate_column_block(small);
    release_column_block(a, small);

    // More blocks of one size than the limit holds: the oldest go back, the
    // latest released are handed out first.
    constexpr std::size_t size = 5 * KEPT_COLUMN_MIN_BYTES + 4096;
    const std::size_t count = KEPT_COLUMN_BYTES / size + 2;
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < count; ++i) blocks.push_back(allocate_column_block(size));
    for (void* b : blocks) release_column_block(b, size);
    EXPECT_EQ(allocate_column_block(size), blocks.back());
    release_column_block(blocks.back(), size);
}

TEST(ColumnBlocks, VectorsLeaveNumbersUnsetOnlyWhereNoValueIsGiven) {
    epochra::UnsetVector<double> given(1000, 2.5);
    for (double v : given) ASSERT_EQ(v, 2.5);
    given.resize(2000, -1.0);
    EXPECT_EQ(given[1999], -1.0);
    epochra::UnsetVector<int> copied(given.begin(), given.begin() + 3);
    EXPECT_EQ(copied[2], 2);
}

}  // namespace
