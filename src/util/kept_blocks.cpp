#include "util/kept_blocks.hpp"

namespace epochra {

// The keepers are never destroyed: arrays and columns may outlive the statics.

BlockKeeper& ArrayBlocks::keeper() {
    static BlockKeeper* const blocks = new BlockKeeper(KeepingRules{
        LARGE_BLOCK_BYTES, KEPT_BLOCK_LIMIT, /*kept_blocks=*/1, /*mapped=*/true});
    return *blocks;
}

BlockKeeper& ColumnBlocks::keeper() {
    // From operator new, kept by exact size: the columns of one set of
    // instants come in two sizes at once, and a set is most often followed
    // by another of the same length.
    static BlockKeeper* const blocks = new BlockKeeper(
        KeepingRules{KEPT_COLUMN_MIN_BYTES, KEPT_COLUMN_BYTES,
                     /*kept_blocks=*/KEPT_COLUMN_BYTES / KEPT_COLUMN_MIN_BYTES, /*mapped=*/false});
    return *blocks;
}

}  // namespace epochra
