/*
 * Feeds the index's blocks one by one to frames_, moving on when the current block has no frame
 * left.
 */
#include "matroska/index/index_walk.hpp"

namespace matroska {

bool index_walk::next(frame& out) {
    while (!frames_.next(out)) {
        if (next_block_ == index_.blocks.size()) return false;
        const indexed_block& block = index_.blocks[next_block_];
        const stored_block& stored = block.block;
        frames_.start({take_block(), stored.simple_block, stored.group}, block.cluster);
    }
    return true;
}

byte_span index_walk::take_block() {
    const byte_span stored = index_.blocks[next_block_].block.data;
    // Kept copies carry no offsets: each block's size moves next_kept_ on, so blocks must be taken
    // in index order.
    if (next_block_++ >= index_.kept_blocks) return reader_.read(stored);
    const byte_span kept(index_.kept.data() + next_kept_, stored.size());
    next_kept_ += stored.size();
    return kept;
}

}  // namespace matroska
