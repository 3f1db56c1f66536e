#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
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
    // The value of the Cluster's first Timestamp child; nothing when it has none.
    std::optional<std::uint64_t> cluster_timestamp(const element& cluster) const noexcept;
    // The one header-only walk of the Segment's children for what the SeekHead did not name.
    void search_segment() const;

    element ebml_header_;
    element segment_;
    mutable bool segment_searched_ = false;
    mutable segment_locations locations_;
    mutable std::shared_ptr<const document_info> info_record_;
    mutable std::optional<std::vector<std::shared_ptr<const document_track>>> track_list_;
    // The first track of each number: the lookup of every frame must not grow with the number
    // of tracks a file declares.
    mutable std::unordered_map<std::uint64_t, std::shared_ptr<const document_track>> track_by_number_;
    // The last Cluster asked for its Timestamp, and the answer. Frames come Cluster by Cluster, so
    // each Cluster is walked for it once, not once per frame (a Timestamp stored after many
    // blocks would otherwise make a file's search quadratic).
    mutable const std::uint8_t* timestamp_cluster_ = nullptr;
    mutable std::uint64_t timestamp_cluster_size_ = 0;
    mutable bool timestamp_known_ = false;
    mutable std::optional<std::uint64_t> timestamp_value_;
};

}  // namespace matroska
