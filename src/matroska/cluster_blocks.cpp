#include "matroska/cluster_blocks.hpp"

#include "matroska/ebml.hpp"

namespace matroska {
namespace {

// The first Block of a BlockGroup with the group's BlockDuration; false without a Block. Only
// BlockGroups are read child by child: SimpleBlocks, the common case, have no duration to find.
bool read_block_group(const element& group, stored_block& out) noexcept {
    bool block_seen = false;
    std::optional<std::uint64_t> duration;
    for (const element& child : children(group)) {
        if (child.id == block_id && !block_seen) {
            out.data = child.data;
            block_seen = true;
        } else if (child.id == block_duration_id) {
            duration = uint_value(child);
        }
    }
    out.simple_block = false;
    out.duration = duration;
    return block_seen;
}

}  // namespace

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
        if (open_ended_) {
            byte_span id_bytes = rest_;
            const auto id = read_element_id(id_bytes);
            if (id && is_top_level_id(*id)) {
                following_ = rest_;
                rest_ = {};
                return false;
            }
        }
        const auto child = read_element(rest_);
        if (!child) {
            rest_ = {};
            return false;
        }
        if (child->id == simple_block_id) {
            out = {child->data, true, std::nullopt};
            return true;
        }
        if (child->id == block_group_id && read_block_group(*child, out)) return true;
    }
    return false;
}

}  // namespace matroska
