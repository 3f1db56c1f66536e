#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "matroska/block.hpp"
#include "matroska/document_records.hpp"
#include "matroska/ebml.hpp"

namespace matroska {

class document;

// One frame of one block: a view of its payload in the mapping, and its block's header fields.
// It points back to its document, which must outlive it.
class frame {
public:
    frame(const document* owner, const element& cluster, byte_span payload, const block_header& header,
          std::uint8_t lace_index) noexcept
        : document_(owner),
          cluster_(cluster),
          payload_(payload),
          track_number_(header.track_number),
          timecode_(header.timecode),
          lace_index_(lace_index),
          invisible_(header.invisible),
          discardable_(header.discardable) {}

    byte_span data() const noexcept { return payload_; }
    // The track whose number the block names, from the track list the document has read.
    std::shared_ptr<const document_track> track() const;
    // (Cluster Timestamp + block timecode) x TimestampScale, wrapping in 64 bits.
    std::chrono::nanoseconds timestamp() const;

    std::uint64_t track_number() const noexcept { return track_number_; }
    std::int16_t timecode() const noexcept { return timecode_; }
    std::uint8_t lace_index() const noexcept { return lace_index_; }
    bool invisible() const noexcept { return invisible_; }
    bool discardable() const noexcept { return discardable_; }

    // Frames are equal when their block header fields and lace positions are.
    friend bool operator==(const frame& a, const frame& b) noexcept {
        return a.track_number_ == b.track_number_ && a.timecode_ == b.timecode_ &&
               a.lace_index_ == b.lace_index_ && a.invisible_ == b.invisible_ &&
               a.discardable_ == b.discardable_;
    }

private:
    const document* document_;
    element cluster_;
    byte_span payload_;
    std::uint64_t track_number_;
    std::int16_t timecode_;
    std::uint8_t lace_index_;
    bool invisible_;
    bool discardable_;
};

}  // namespace matroska
