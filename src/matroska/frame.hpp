#pragma once

#include <cstdint>

#include "file/byte_span.hpp"

namespace matroska {

using cuesift::byte_span;

// The Cluster a frame was stored in, as much as its time needs.
struct cluster_location {
    byte_span data;           // an open-ended Cluster's data runs to the end of the Segment
    bool open_ended = false;  // of unknown size: it ends at the first top-level element
};

// One frame of one block: a view of its payload, its block's header fields and its Cluster (in
// the mapping), so that its time can be worked out when, and only when, it is needed.
struct frame {
    byte_span payload;
    cluster_location cluster;
    std::uint64_t track_number = 0;
    std::int16_t timecode = 0;
    std::uint8_t lace_index = 0;
    bool invisible = false;
    bool discardable = false;
    // The data of the BlockGroup its block is stored in, where its BlockDuration is read when asked
    // for; empty for a SimpleBlock.
    byte_span block_group;
};

// Bytes passed over because no element could be read there.
struct skipped_bytes {
    const std::uint8_t* first = nullptr;  // where the first stretch began
    std::uint64_t total = 0;              // bytes in every stretch
    std::uint64_t stretches = 0;
};

// Where the per-file search takes its frames from: the whole Segment walked in order, or only
// the blocks an index points to. Frames come in file order.
class frame_source {
public:
    virtual ~frame_source() = default;
    // The next frame; false when there is none. A frame's payload stays valid until the next call
    // (it may lie in a copy of its block), its Cluster as long as the mapping does.
    virtual bool next(frame& out) = 0;
    // What was passed over as unreadable so far.
    virtual const skipped_bytes& skipped() const noexcept = 0;
    // Whether every byte of the Segment is read to find the frames, as opposed to an index's few.
    virtual bool reads_whole_segment() const noexcept = 0;
};

}  // namespace matroska
