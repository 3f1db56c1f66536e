#include "search/search_file.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

#include "extract/subtitle_text_extractor.hpp"
#include "matroska/document.hpp"
#include "matroska/frame_clock.hpp"
#include "matroska/mapped_file.hpp"
#include "matroska/segment_walk.hpp"

namespace cuesift {
namespace {

// A track as the search uses it: how its text is extracted (null: not a text subtitle track, or
// not chosen) and what outputs show of it.
struct searched_track {
    std::shared_ptr<subtitle_text_extractor> extractor;
    subtitle_track shown;
};

// The document's tracks by number. A later entry with the same number replaces an earlier one.
// A track not chosen gets no extractor, so its frames cost no more than a video track's.
std::unordered_map<std::uint64_t, searched_track> track_table(matroska::document& document,
                                                              const track_choice& chosen) {
    std::unordered_map<std::uint64_t, searched_track> table;
    for (const matroska::document_track& track : document.tracks()) {
        searched_track entry{nullptr, subtitle_track{track.number, track.codec_id, track.name,
                                                     track.language, track.language_bcp47}};
        if (chosen.chooses(entry.shown)) {
            entry.extractor = make_subtitle_text_extractor(track.codec_id);
        }
        table.insert_or_assign(track.number, std::move(entry));
    }
    return table;
}

// The event's presentation time, and its end when the block has a BlockDuration.
void set_times(subtitle_event& event, matroska::frame_clock& clock, const matroska::frame& frame) {
    event.time = clock.time_of(frame);
    if (const auto duration = clock.duration_of(frame)) {
        // Unsigned arithmetic wraps on overflow where signed arithmetic would be undefined.
        event.end_time = std::chrono::nanoseconds(static_cast<std::int64_t>(
            static_cast<std::uint64_t>(event.time.count()) +
            static_cast<std::uint64_t>(duration->count())));
    }
}

// Where this file's frames come from: the walk of the whole Segment.
std::unique_ptr<matroska::frame_source> frame_source_for(const matroska::document& document) {
    return std::make_unique<matroska::segment_walk>(document.segment_data());
}

}  // namespace

void search_file(const std::filesystem::path& path, const matcher& run_matcher,
                 action& file_action, const track_choice& tracks) {
    // Outlives the search: everything the search reads points into it.
    const matroska::mapped_file file(path);
    search_document(file.bytes(), run_matcher, file_action, tracks);
}

void search_document(matroska::byte_span file, const matcher& run_matcher, action& file_action,
                     const track_choice& chosen) {
    matroska::document document(file);
    const auto tracks = track_table(document, chosen);
    matroska::frame_clock clock(document);
    const bool needs_time = file_action.needs_time();
    const bool needs_context = file_action.needs_context();

    const std::unique_ptr<matroska::frame_source> source = frame_source_for(document);
    matroska::frame frame;
    while (source->next(frame)) {
        const auto entry = tracks.find(frame.track_number);
        if (entry == tracks.end()) throw std::runtime_error("Tried to construct frame with invalid track");
        const searched_track& track = entry->second;
        if (!track.extractor) continue;

        const std::string text = track.extractor->extract(frame.payload);
        const match_result result = run_matcher.match(text);
        if (!result && !needs_context) continue;
        subtitle_event event{&track.shown, frame.lace_index, text, result.value_or(match_span{})};
        if (needs_time) set_times(event, clock, frame);
        if (!result) {
            file_action.context(event);
            continue;
        }
        file_action.match(event);
        if (file_action.file_done()) return;
    }
}

}  // namespace cuesift
