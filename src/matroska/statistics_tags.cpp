/*
 * Collects the number of frames of each track, keyed by track UID, from the statistics tags in the
 * file. Each Tag is first reduced to a tag_statistics; only one that names the given writing
 * application is used, and its counts go to every track UID in its Targets. A UID with unreadable
 * or conflicting counts is left out of the result, so callers must cope with a missing entry.
 */
#include "matroska/statistics_tags.hpp"

#include <optional>
#include <unordered_set>
#include <vector>

namespace matroska {
namespace {

// Strings may be padded with zero bytes.
std::string_view unpadded(std::string_view text) { return text.substr(0, text.find('\0')); }

// Digits only: an empty text, a sign, a space or a value past 64 bits gives nothing.
std::optional<std::uint64_t> decimal_value(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, as the product could wrap. With value at 1844674407370955161,
        // a digit of 5 still fits and gives UINT64_MAX, while a 6 is refused.
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

struct tag_statistics {
    bool written_by_writing_app = false;
    // One bad count spoils the whole tag, even beside good ones.
    bool counts_readable = true;
    std::vector<std::uint64_t> frame_counts;
};

tag_statistics read_tag_statistics(const element& tag, std::string_view writing_app) {
    tag_statistics statistics;
    bool other_app = false;
    for (const element& simple_tag : children(tag)) {
        if (simple_tag.id != simple_tag_id) continue;
        const std::string_view name = unpadded(find_child_or_empty(simple_tag, tag_name_id).data.chars());
        const element value = find_child_or_empty(simple_tag, tag_string_id);
        const std::string_view text = unpadded(value.data.chars());
        if (name == "_STATISTICS_WRITING_APP") {
            // The id check tells a missing TagString from one that is stored but empty.
            if (value.id == tag_string_id && text == writing_app) {
                statistics.written_by_writing_app = true;
            } else {
                other_app = true;
            }
        } else if (name == "NUMBER_OF_FRAMES") {
            const auto count = decimal_value(text);
            if (value.id != tag_string_id || !count) {
                statistics.counts_readable = false;
            } else {
                statistics.frame_counts.push_back(*count);
            }
        }
    }
    // Another application's name wins wherever it stands in the tag, even when the expected name
    // is there too.
    if (other_app) statistics.written_by_writing_app = false;
    return statistics;
}

}  // namespace

std::unordered_map<std::uint64_t, std::uint64_t> read_frame_count_tags(std::span<const element> tags,
                                                                       std::string_view writing_app) {
    writing_app = unpadded(writing_app);
    std::unordered_map<std::uint64_t, std::uint64_t> counts;
    std::unordered_set<std::uint64_t> unsure;
    for (const element& tags_element : tags) {
        for (const element& tag : children(tags_element)) {
            if (tag.id != tag_id) continue;
            const tag_statistics statistics = read_tag_statistics(tag, writing_app);
            if (!statistics.written_by_writing_app) continue;
            const element targets = find_child_or_empty(tag, targets_id);
            for (const element& target : children(targets)) {
                if (target.id != tag_track_uid_id) continue;
                const std::uint64_t uid = uint_value(target);
                if (!statistics.counts_readable) unsure.insert(uid);
                for (const std::uint64_t count : statistics.frame_counts) {
                    // The first count stays: a repeated 1200 changes nothing, but 1200 followed by
                    // 1199 makes the UID unsure.
                    const auto [entry, inserted] = counts.emplace(uid, count);
                    if (!inserted && entry->second != count) unsure.insert(uid);
                }
            }
        }
    }
    // Erased only after the last tag: done earlier, a later tag could insert the UID again as if
    // nothing had disagreed.
    for (const std::uint64_t uid : unsure) counts.erase(uid);
    return counts;
}

}  // namespace matroska
