#include "matroska/cluster_blocks.hpp"

#include "matroska/ebml.hpp"

namespace matroska {

bool is_top_level_id(element_id id) noexcept {
    switch (id) {
        case cluster_id:
        case cues_id:
        case tags_id:
        case chapters_id:
        case attachments_id:
        case info_id:
        case tracks_id:
        case seek_head_id: return true;
        default: return false;
    }
}

bool cluster_blocks::next(stored_block& out) noexcept {
    while (!rest_.empty()) {
        const byte_span at = rest_;
        const auto child = read_element(rest_);
        if (!child) {
            rest_ = {};
            return false;
        }
        if (is_top_level_id(child->id)) {
            following_ = at;
            rest_ = {};
            return false;
        }
        if (child->id == simple_block_id) {
            out = {child->data, true, {}};
            return true;
        }
        if (child->id == block_group_id) {
            const element block = find_child_or_empty(*child, block_id);
            if (block.id != block_id) continue;
            out = {block.data, false, child->data};
            return true;
        }
    }
    return false;
}

}  // namespace matroska
