#include "matroska/seek_head.hpp"

#include <unordered_set>

namespace matroska {
namespace {

struct seek_target {
    element target;
    std::uint64_t position;  // from the first byte of the Segment's data
};

// The element an entry names, when its position holds an element of the promised id.
std::optional<seek_target> find_seek_target(byte_span segment_data, const element& entry) {
    const auto seek_id = find_child(entry, seek_id_id);
    const auto seek_position = find_child(entry, seek_position_id);
    if (!seek_id || !seek_position) return std::nullopt;
    byte_span id_bytes = seek_id->data;
    const auto target_id = read_element_id(id_bytes);
    if (!target_id) return std::nullopt;
    const std::uint64_t position = uint_value(*seek_position);
    if (position >= segment_data.size()) return std::nullopt;
    byte_span at = segment_data.drop(position);
    const auto target = read_element(at);
    if (!target || target->id != *target_id) return std::nullopt;
    return seek_target{*target, position};
}

}  // namespace

void read_seek_heads(byte_span segment_data, const element& first_seek_head,
                     segment_locations& locations) {
    // Positions of the SeekHeads read so far (the first starts the Segment's data), and an
    // explicit stack: a chain of SeekHeads naming one another may be as long as the file allows.
    std::unordered_set<std::uint64_t> seek_heads_read{0};
    std::vector<child_iterator> open_seek_heads{children(first_seek_head).begin()};
    while (!open_seek_heads.empty()) {
        child_iterator& entries = open_seek_heads.back();
        if (entries == child_iterator{}) {
            open_seek_heads.pop_back();
            continue;
        }
        const element entry = *entries;
        ++entries;
        const auto found = find_seek_target(segment_data, entry);
        if (!found) continue;
        const element& target = found->target;
        switch (target.id) {
            case info_id: locations.info = target; break;
            case tracks_id: locations.tracks = target; break;
            case chapters_id: locations.chapters = target; break;
            case cues_id: locations.cues = target; break;
            case attachments_id: locations.attachments = target; break;
            case tags_id: locations.tags.push_back(target); break;
            case seek_head_id:
                // Read before the next entry of the current one, unless already read.
                if (seek_heads_read.insert(found->position).second) {
                    open_seek_heads.push_back(children(target).begin());
                }
                break;
        }
    }
}

}  // namespace matroska
