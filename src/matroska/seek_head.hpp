#pragma once

#include <optional>
#include <vector>

#include "matroska/ebml.hpp"

namespace matroska {

// Where the top-level elements named by the SeekHeads lie.
struct segment_locations {
    element info;  // the empty element when no SeekHead named one
    std::optional<element> tracks;
    std::optional<element> chapters;
    std::optional<element> cues;
    std::optional<element> attachments;
    std::vector<element> tags;  // every position named, once, in the order met
};

// Reads the SeekHead that starts the Segment's data, and every SeekHead it names, at once and in
// order. Entries whose position does not hold an element of the promised id are passed over; a
// SeekHead that lies inside one already read (a cycle, or one hidden in another's Void) is
// skipped, and so is any that would make the SeekHeads read hold more bytes than the Segment.
void read_seek_heads(byte_span segment_data, const element& first_seek_head,
                     segment_locations& locations);

}  // namespace matroska
