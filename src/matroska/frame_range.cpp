#include "matroska/frame_range.hpp"

#include "matroska/element_ids.hpp"

namespace matroska {
namespace {

// Elements that stand only at the Segment's top level: meeting one ends a Cluster of unknown size.
bool is_top_level_id(std::uint32_t id) noexcept {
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

}  // namespace

frame_iterator::frame_iterator(const document* owner, byte_span segment_data)
    : document_(owner), segment_rest_(segment_data) {
    ++*this;
}

frame_iterator& frame_iterator::operator++() {
    while (lace_counter_ == frame_count_) {
        if (!next_block()) {
            current_.reset();
            return *this;
        }
    }
    std::uint64_t size = block_rest_.size();  // the last frame of a block takes what remains
    if (fixed_frame_size_) {
        size = *fixed_frame_size_;
    } else if (lace_counter_ < lace_sizes_.size()) {
        size = lace_sizes_[lace_counter_];
    }
    const byte_span payload = block_rest_.first(size);
    block_rest_ = block_rest_.drop(size);
    current_.emplace(document_, cluster_, payload, header_, static_cast<std::uint8_t>(lace_counter_));
    ++lace_counter_;
    return *this;
}

bool frame_iterator::enter_next_cluster() {
    for (;;) {
        const auto header = read_element_header(segment_rest_);
        if (!header) {
            segment_rest_ = {};
            return false;
        }
        const byte_span at = segment_rest_;
        cluster_ = *read_element(segment_rest_);
        if (cluster_.id != cluster_id) continue;
        cluster_of_unknown_size_ = header->unknown_size;
        if (cluster_of_unknown_size_) {
            // It runs until the next top-level element, which ends it (checked as it is walked).
            cluster_.data = at.drop(header->header_length);
            segment_rest_ = {};
        }
        cluster_rest_ = cluster_.data;
        return true;
    }
}

bool frame_iterator::next_block() {
    for (;;) {
        while (cluster_rest_.empty()) {
            if (!enter_next_cluster()) return false;
        }
        if (cluster_of_unknown_size_) {
            byte_span id_bytes = cluster_rest_;
            const auto id = read_element_id(id_bytes);
            if (id && is_top_level_id(*id)) {
                segment_rest_ = cluster_rest_;
                cluster_rest_ = {};
                continue;
            }
        }
        const auto child = read_element(cluster_rest_);
        if (!child) {
            // An unreadable header: the rest of this Cluster is lost, the Segment goes on.
            cluster_rest_ = {};
            continue;
        }
        std::optional<block_layout> layout;
        if (child->id == simple_block_id) {
            layout = read_block(child->data, true, lace_sizes_);
        } else if (child->id == block_group_id) {
            const element block = find_child_or_empty(*child, block_id);
            if (block.id != block_id) continue;
            layout = read_block(block.data, false, lace_sizes_);
        }
        if (!layout) continue;  // not a block, or one too short for what it announces
        header_ = layout->header;
        block_rest_ = layout->frame_data;
        frame_count_ = layout->frame_count;
        fixed_frame_size_ = layout->fixed_frame_size;
        lace_counter_ = 0;
        return true;
    }
}

}  // namespace matroska
