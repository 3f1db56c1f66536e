/*
 * Opens a file by checking its EBML header, then its Segment, then a SeekHead if that is the
 * Segment's first child; Info and Tracks are parsed only when asked for. Whatever is still
 * unlocated by then is looked for in a walk of the Segment that both getters share, with
 * segment_searched_ keeping it from running twice.
 */
#include "matroska/document.hpp"

#include <stdexcept>
#include <utility>

#include "matroska/ebml_header.hpp"
#include "matroska/segment_children.hpp"

namespace matroska {

document::document(byte_span file) {
    byte_span rest = file;
    const auto header = read_element(rest);
    if (!header || header->id != ebml_id) throw std::runtime_error("Not a matroska file!");
    check_ebml_header(*header);

    const auto segment = read_element(rest);
    if (!segment || segment->id != segment_id) {
        throw std::runtime_error("Invalid matroska file - missing segment");
    }
    segment_ = *segment;
    if (segment_.data.empty()) throw std::runtime_error("Invalid matroska file - empty segment");

    // A copy is advanced here, so segment_ keeps its full data for read_seek_heads and the later
    // walk.
    byte_span segment_data = segment_.data;
    const auto first_child = read_element(segment_data);
    if (first_child && first_child->id == seek_head_id) {
        read_seek_heads(segment_.data, *first_child, locations_);
    }
}

void document::search_segment() {
    segment_searched_ = true;
    // Fixed before the loop: testing locations_.tracks inside it would keep the first Tracks found
    // instead of the last.
    const bool take_tracks = !locations_.tracks;
    const bool take_info = locations_.info.id != info_id;
    segment_children walk(segment_.data);
    for (segment_child found; walk.next(found);) {
        const element& child = found.child;
        if (take_tracks && child.id == tracks_id) locations_.tracks = child;  // the last one wins
        if (take_info && child.id == info_id && locations_.info.id != info_id) {
            locations_.info = child;  // the first one
        }
    }
}

const document_info& document::info() {
    if (info_record_) return *info_record_;
    // Files without a SeekHead (live recordings) still have their Info among the top level.
    if (locations_.info.id != info_id && !segment_searched_) search_segment();
    info_record_ = read_document_info(locations_.info);
    // Also reached when an Info was found but lacks one of its two application names.
    if (!info_record_) throw std::runtime_error("Failed to read info member");
    return *info_record_;
}

const std::vector<document_track>& document::tracks() {
    if (track_list_) return *track_list_;
    if (!locations_.tracks && !segment_searched_) search_segment();
    if (!locations_.tracks) throw std::runtime_error("Failed to read tracks member");
    track_list_ = read_document_tracks(*locations_.tracks);
    return *track_list_;
}

}  // namespace matroska
