#pragma once

#include <optional>
#include <vector>

#include "file/byte_span.hpp"
#include "matroska/document_records.hpp"
#include "matroska/ebml.hpp"
#include "matroska/seek_head.hpp"

namespace matroska {

using cuesift::byte_span;

// An opened Matroska or WebM file over the bytes of a mapping that must outlive it.
class document {
public:
    // Checks the EBML header, finds the Segment and reads its SeekHead; throws std::runtime_error.
    explicit document(byte_span file);

    // Read on first use and kept; a failure is not kept, so a later call reads again.
    const document_info& info();
    const std::vector<document_track>& tracks();

    byte_span segment_data() const noexcept { return segment_.data; }
    const segment_locations& locations() const noexcept { return locations_; }

private:
    // The one header-only walk of the Segment's children for what the SeekHead did not name.
    void search_segment();

    element segment_;
    bool segment_searched_ = false;
    segment_locations locations_;
    std::optional<document_info> info_record_;
    std::optional<std::vector<document_track>> track_list_;
};

}  // namespace matroska
