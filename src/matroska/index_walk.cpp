#include "matroska/index_walk.hpp"

#include "matroska/block_index.hpp"

namespace matroska {

bool index_walk::next(frame& out) {
    while (!frames_.next(out)) {
        if (next_block_ == blocks_.size()) return false;
        const auto located = locate_block(segment_data_, blocks_[next_block_++]);
        if (located) frames_.start(located->block, located->cluster);
    }
    return true;
}

}  // namespace matroska
