#include "matroska/document.hpp"

#include <stdexcept>
#include <utility>

#include "matroska/ebml_header.hpp"

namespace matroska {

document::document(byte_span file) {
    byte_span rest = file;
    const auto header = read_element(rest);
    if (!header || header->id != ebml_id) throw std::runtime_error("Not a matroska file!");
    ebml_header_ = *header;
    check_ebml_header(ebml_header_);

    const auto segment = read_element(rest);
    if (!segment || segment->id != segment_id) {
        throw std::runtime_error("Invalid matroska file - missing segment");
    }
    segment_ = *segment;
    if (segment_.data.empty()) throw std::runtime_error("Invalid matroska file - empty segment");

    byte_span segment_data = segment_.data;
    const auto first_child = read_element(segment_data);
    if (first_child && first_child->id == seek_head_id) {
        read_seek_heads(segment_.data, *first_child, locations_);
    }
}

void document::search_segment() const {
    segment_searched_ = true;
    const bool take_tracks = !locations_.tracks;
    const bool take_info = locations_.info.id != info_id;
    for (const element& child : children(segment_)) {
        if (take_tracks && child.id == tracks_id) locations_.tracks = child;  // the last one wins
        if (take_info && child.id == info_id && locations_.info.id != info_id) {
            locations_.info = child;  // the first one
        }
    }
}

std::shared_ptr<const document_info> document::info() const {
    if (info_record_) return info_record_;
    // Files without a SeekHead (live recordings) still have their Info among the top level.
    if (locations_.info.id != info_id && !segment_searched_) search_segment();
    auto record = read_document_info(locations_.info);
    if (!record) throw std::runtime_error("Failed to read info member");
    info_record_ = std::move(record);
    return info_record_;
}

std::vector<std::shared_ptr<const document_track>> document::tracks() const {
    if (track_list_) return *track_list_;
    if (!locations_.tracks && !segment_searched_) search_segment();
    if (!locations_.tracks) throw std::runtime_error("Failed to read tracks member");
    auto list = read_document_tracks(*locations_.tracks);
    track_by_number_.reserve(list.size());
    for (const auto& track : list) track_by_number_.try_emplace(track->number, track);  // first wins
    track_list_ = std::move(list);
    return *track_list_;
}

frame_range document::frames() const { return frame_range(this, segment_.data); }

std::shared_ptr<const document_track> document::cached_track(std::uint64_t number) const noexcept {
    if (!track_list_) return nullptr;
    const auto found = track_by_number_.find(number);
    return found == track_by_number_.end() ? nullptr : found->second;
}

std::optional<std::uint64_t> document::cluster_timestamp(const element& cluster) const noexcept {
    if (!timestamp_known_ || timestamp_cluster_ != cluster.data.data() ||
        timestamp_cluster_size_ != cluster.data.size()) {
        const auto timestamp = find_child(cluster, timestamp_id);
        timestamp_value_ = timestamp ? std::optional<std::uint64_t>(uint_value(*timestamp)) : std::nullopt;
        timestamp_cluster_ = cluster.data.data();
        timestamp_cluster_size_ = cluster.data.size();
        timestamp_known_ = true;
    }
    return timestamp_value_;
}

}  // namespace matroska
