/*
 * Moves through the indexed blocks one at a time, reading a block's bytes only once the previous
 * block's frames run out.
 */
#include "matroska/index_walk.hpp"

namespace matroska {

bool index_walk::next(frame& out) {
    while (!frames_.next(out)) {
        if (next_block_ == blocks_.size()) return false;
        const indexed_block& block = blocks_[next_block_++];
        const stored_block& stored = block.block;
        frames_.start({reader_.read(stored.data), stored.simple_block, stored.group}, block.cluster);
    }
    return true;
}

}  // namespace matroska
