#pragma once

#include <cstdint>
#include <optional>

#include "matroska/byte_span.hpp"
#include "matroska/element_ids.hpp"

namespace matroska {

// One block of a Cluster as stored: a SimpleBlock, or the Block of a BlockGroup.
struct stored_block {
    byte_span data;
    bool simple_block = false;
    std::optional<std::uint64_t> duration;  // a BlockGroup's BlockDuration, in ticks
};

// The blocks of one Cluster, in stored order. A Cluster of unknown size is open-ended: its data
// runs to the end of the Segment and it ends at the first top-level element met.
class cluster_blocks {
public:
    cluster_blocks() noexcept = default;
    cluster_blocks(byte_span cluster_data, bool open_ended) noexcept
        : rest_(cluster_data), open_ended_(open_ended) {}

    // The next block; false at the Cluster's end. A child whose header cannot be read ends the
    // Cluster: the rest of it is lost.
    bool next(stored_block& out) noexcept;

    // Where an open-ended Cluster stopped: the top-level element that ended it, and what follows.
    byte_span following() const noexcept { return following_; }

private:
    byte_span rest_;
    byte_span following_;
    bool open_ended_ = false;
};

// Elements that stand only at the Segment's top level: meeting one ends a Cluster of unknown size.
bool is_top_level_id(element_id id) noexcept;

}  // namespace matroska
