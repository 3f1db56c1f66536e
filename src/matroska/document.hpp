#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "matroska/byte_span.hpp"
#include "matroska/document_records.hpp"
#include "matroska/ebml.hpp"
#include "matroska/frame.hpp"
#include "matroska/frame_range.hpp"
#include "matroska/seek_head.hpp"

namespace matroska {

// An opened Matroska or WebM file over the bytes of a mapping that must outlive it. Frames point
// back to it, so it stays in place: neither copied nor moved.
class document {
public:
    // Checks the EBML header, finds the Segment and reads its SeekHead; throws std::runtime_error.
    explicit document(byte_span file);
    document(const document&) = delete;
    document& operator=(const document&) = delete;

    // Read on first use and kept (a cache, hence const); a failure is not kept, so a later call
    // reads again.
    std::shared_ptr<const document_info> info() const;
    std::vector<std::shared_ptr<const document_track>> tracks() const;
    frame_range frames() const;

private:
    friend class frame;
    // From the track list already read; null when it is not read or holds no such number.
    std::shared_ptr<const document_track> cached_track(std::uint64_t number) const noexcept;
    // The one header-only walk of the Segment's children for what the SeekHead did not name.
    void search_segment() const;

    element ebml_header_;
    element segment_;
    mutable bool segment_searched_ = false;
    mutable segment_locations locations_;
    mutable std::shared_ptr<const document_info> info_record_;
    mutable std::optional<std::vector<std::shared_ptr<const document_track>>> track_list_;
};

}  // namespace matroska
