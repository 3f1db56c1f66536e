/*
 * Filters a Cluster's children down to its blocks, so Timestamps and other children are passed
 * over.
 */
#include "matroska/cluster_blocks.hpp"

namespace matroska {

bool cluster_blocks::next(stored_block& out) noexcept {
    element child;
    while (children_.next(child)) {
        if (child.id == simple_block_id) {
            out = {child.data, true, {}};
            return true;
        }
        if (child.id == block_group_id) {
            const auto block = block_of_group(child);
            // A BlockGroup without a Block is skipped; the walk goes on with the next child.
            if (!block) continue;
            out = {block->data, false, child.data};
            return true;
        }
    }
    return false;
}

}  // namespace matroska
