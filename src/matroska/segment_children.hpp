#pragma once

#include <cstdint>

#include "file/byte_span.hpp"
#include "matroska/ebml.hpp"
#include "matroska/frame.hpp"

namespace matroska {

using cuesift::byte_span;

// One child of the Segment as read: its element (data cut to the Segment), its header, and
// where it starts.
struct segment_child {
    element child;
    element_header header;
    byte_span at;  // from the child's first header byte to the end of the Segment
};

// The children of a Segment in stored order. Where a child's header cannot be read (a damaged
// byte, junk between elements), or cannot be one of the Segment's (an id shorter than four bytes,
// or an unknown element claiming more than the Segment holds), the bytes up to the next top-level
// element whose header reads and fits inside the Segment are passed over and counted, and the walk
// goes on from there. A child of unknown size other than a Cluster ends at the first top-level
// element among its descendants; a Cluster of unknown size runs to the end of the Segment, and
// its reader says where it ended (resume_at).
class segment_children {
public:
    explicit segment_children(byte_span segment_data) noexcept : rest_(segment_data) {}

    bool next(segment_child& out) noexcept;
    // Goes on from `rest`, a tail of the Segment (after an open-ended Cluster ended there).
    void resume_at(byte_span rest) noexcept { rest_ = rest; }

    const skipped_bytes& skipped() const noexcept { return skipped_; }

private:
    byte_span rest_;
    skipped_bytes skipped_;
};

}  // namespace matroska
