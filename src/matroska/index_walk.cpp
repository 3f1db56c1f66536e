#include "matroska/index_walk.hpp"

namespace matroska {

bool index_walk::next(frame& out) {
    while (!frames_.next(out)) {
        if (next_block_ == blocks_.size()) return false;
        const indexed_block& block = blocks_[next_block_++];
        frames_.start({reader_.read(block.block.data), block.block.simple_block}, block.cluster);
    }
    return true;
}

}  // namespace matroska
