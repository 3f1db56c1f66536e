#include "matroska/index/statistics_tags.hpp"

#include <algorithm>
#include <optional>
#include <vector>

namespace matroska {
namespace {

// Strings may be padded with zero bytes.
std::string_view unpadded(std::string_view text) { return text.substr(0, text.find('\0')); }

std::optional<std::uint64_t> decimal_value(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// mkvpropedit counts every frame of the file it adds statistics to, without changing the Info
// that mkvmerge wrote: its statistics are as fresh as mkvmerge's own.
bool written_by_mkvpropedit_after_mkvmerge(std::string_view statistics_app,
                                           std::string_view writing_app) {
    return statistics_app.starts_with("mkvpropedit v") && writing_app.starts_with("mkvmerge v");
}

struct tag_statistics {
    bool trusted = false;
    bool counts_readable = true;
    std::optional<std::uint64_t> frame_count;
};

tag_statistics read_tag_statistics(const element& tag, std::string_view writing_app) {
    tag_statistics statistics;
    bool untrusted_app = false;
    for (const element& simple_tag : children(tag)) {
        if (simple_tag.id != simple_tag_id) continue;
        const std::string_view name = unpadded(find_child_or_empty(simple_tag, tag_name_id).data.chars());
        const element value = find_child_or_empty(simple_tag, tag_string_id);
        const std::string_view text = unpadded(value.data.chars());
        if (name == "_STATISTICS_WRITING_APP") {
            if (value.id == tag_string_id &&
                (text == writing_app || written_by_mkvpropedit_after_mkvmerge(text, writing_app))) {
                statistics.trusted = true;
            } else {
                untrusted_app = true;
            }
        } else if (name == "NUMBER_OF_FRAMES") {
            const auto count = decimal_value(text);
            // A second count leaves the Tag with no single one.
            if (value.id != tag_string_id || !count || statistics.frame_count) {
                statistics.counts_readable = false;
            } else {
                statistics.frame_count = count;
            }
        }
    }
    if (untrusted_app) statistics.trusted = false;
    return statistics;
}

// What one Tag says of one track: its count, or nothing when the count cannot be read.
struct track_count {
    std::uint64_t uid = 0;
    std::optional<std::uint64_t> frames;
};

}  // namespace

std::map<std::uint64_t, std::uint64_t> read_frame_count_tags(std::span<const element> tags,
                                                             std::string_view writing_app) {
    writing_app = unpadded(writing_app);
    // Every Tag's word on each of its targets, gathered then sorted: the reading stays linear in
    // the Tags' size and sorting bounds the rest, whatever UIDs the file holds.
    std::vector<track_count> said;
    for (const element& tags_element : tags) {
        for (const element& tag : children(tags_element)) {
            if (tag.id != tag_id) continue;
            const tag_statistics statistics = read_tag_statistics(tag, writing_app);
            if (!statistics.trusted) continue;
            if (statistics.counts_readable && !statistics.frame_count) continue;
            const std::optional<std::uint64_t> frames =
                statistics.counts_readable ? statistics.frame_count : std::nullopt;
            const element targets = find_child_or_empty(tag, targets_id);
            for (const element& target : children(targets)) {
                if (target.id == tag_track_uid_id) said.push_back({uint_value(target), frames});
            }
        }
    }
    std::sort(said.begin(), said.end(), [](const track_count& a, const track_count& b) {
        return a.uid < b.uid;
    });

    std::map<std::uint64_t, std::uint64_t> counts;
    for (auto first = said.begin(); first != said.end();) {
        const auto last = std::find_if(first, said.end(), [&](const track_count& c) {
            return c.uid != first->uid;
        });
        const bool one_count = first->frames && std::all_of(first, last, [&](const track_count& c) {
            return c.frames == first->frames;
        });
        if (one_count) counts.emplace_hint(counts.end(), first->uid, *first->frames);
        first = last;
    }
    return counts;
}

}  // namespace matroska
