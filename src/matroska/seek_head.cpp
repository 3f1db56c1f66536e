#include "matroska/seek_head.hpp"

#include <iterator>
#include <map>
#include <unordered_set>

namespace matroska {
namespace {

struct seek_target {
    element target;
    std::uint64_t position;  // from the first byte of the Segment's data
    std::uint64_t end;       // just past the target's data, from the same place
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
    return seek_target{*target, position, segment_data.size() - at.size()};
}

// The byte ranges of the SeekHeads read, keeping only those that no other one holds. Sorted by
// start their ends rise as well, so the last range starting at or before a position is the only
// one that can hold a range starting there.
class read_ranges {
public:
    // False when [begin, end) lies inside a range already read; otherwise it is recorded.
    bool add(std::uint64_t begin, std::uint64_t end) {
        const auto after = ranges_.upper_bound(begin);
        if (after != ranges_.begin() && std::prev(after)->second >= end) return false;
        auto held = ranges_.lower_bound(begin);  // the ranges it holds follow one another
        while (held != ranges_.end() && held->second <= end) held = ranges_.erase(held);
        ranges_.emplace(begin, end);
        return true;
    }

private:
    std::map<std::uint64_t, std::uint64_t> ranges_;  // start -> end
};

}  // namespace

void read_seek_heads(byte_span segment_data, const element& first_seek_head,
                     segment_locations& locations) {
    // A SeekHead inside one already read (a cycle, or one hidden in another's Void) is not read
    // again. Real SeekHeads never overlap, so together they hold at most the Segment's bytes; past
    // that the rest are skipped, which keeps nested, overlapping ones from costing the square.
    const std::uint64_t first_end = static_cast<std::uint64_t>(
        first_seek_head.data.data() + first_seek_head.data.size() - segment_data.data());
    read_ranges seek_heads_read;
    seek_heads_read.add(0, first_end);
    std::uint64_t bytes_left_to_read = segment_data.size() - first_end;
    std::unordered_set<std::uint64_t> tags_positions;
    // An explicit stack: a chain of SeekHeads naming one another may be as long as the file allows.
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
            case tags_id:
                if (tags_positions.insert(found->position).second) locations.tags.push_back(target);
                break;
            case seek_head_id: {
                // Read before the next entry of the current one.
                const std::uint64_t size = found->end - found->position;
                if (size > bytes_left_to_read) break;
                if (seek_heads_read.add(found->position, found->end)) {
                    bytes_left_to_read -= size;
                    open_seek_heads.push_back(children(target).begin());
                }
                break;
            }
        }
    }
}

}  // namespace matroska
