#include "search/search_file.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "extract/subtitle_text_extractor.hpp"
#include "matroska/block_index.hpp"
#include "matroska/document.hpp"
#include "matroska/frame_clock.hpp"
#include "matroska/frame_decoder.hpp"
#include "matroska/index_walk.hpp"
#include "matroska/mapped_file.hpp"
#include "matroska/mapped_file_advice.hpp"
#include "matroska/mapped_file_reader.hpp"
#include "matroska/segment_walk.hpp"
#include "search/track_treatment.hpp"

namespace cuesift {
namespace {

// A track as the search uses it: how its text is extracted (null: not searched, or not chosen),
// what outputs show of it, and how its stored frames are decoded.
struct searched_track {
    std::shared_ptr<subtitle_text_extractor> extractor;
    subtitle_track shown;
    matroska::track_decoding decoding;
    std::uint64_t uid = 0;
};

// The document's tracks by number. A later entry with the same number replaces an earlier one.
// Only a track the search reads and the run chooses gets an extractor; the frames of the others
// cost no more than a video track's.
std::unordered_map<std::uint64_t, searched_track> track_table(matroska::document& document,
                                                              const track_choice& chosen) {
    std::unordered_map<std::uint64_t, searched_track> table;
    for (const matroska::document_track& track : document.tracks()) {
        searched_track searched{nullptr, shown_track(track), {}, track.uid};
        if (treatment_of(track, chosen.chooses(searched.shown)) == track_treatment::searched) {
            searched.extractor = make_subtitle_text_extractor(track.codec_id);
            searched.decoding = *matroska::decoding_for(track.encodings);
        }
        table.insert_or_assign(track.number, std::move(searched));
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

// The tracks whose frames are searched: those with an extractor.
std::vector<matroska::indexed_track> tracks_with_extractor(
    const std::unordered_map<std::uint64_t, searched_track>& table) {
    std::vector<matroska::indexed_track> tracks;
    for (const auto& [number, track] : table) {
        if (track.extractor) tracks.push_back({number, track.uid});
    }
    return tracks;
}

// Says where unreadable bytes were passed over, counted from the start of the file.
std::optional<std::string> damage_warning(const matroska::skipped_bytes& skipped,
                                          matroska::byte_span file) {
    if (skipped.stretches == 0) return std::nullopt;
    std::string text = "skipped " + std::to_string(skipped.total) + " unreadable bytes";
    if (skipped.stretches > 1) text += " in " + std::to_string(skipped.stretches) + " places, the first";
    text += " at offset " + std::to_string(skipped.first - file.data());
    return text;
}

}  // namespace

std::unique_ptr<matroska::frame_source> frame_source_for(
    matroska::document& document, std::span<const matroska::indexed_track> searched_tracks,
    index_use index, const matroska::access_advice& advice, matroska::piece_reader& reader) {
    // When every track is searched the walk reads no block the index would skip, and has no Cues
    // to read first.
    const bool index_skips_blocks = document.tracks().size() > searched_tracks.size();
    if (index == index_use::when_complete && index_skips_blocks) {
        if (auto blocks = matroska::read_block_index(document, searched_tracks, advice, reader)) {
            return std::make_unique<matroska::index_walk>(std::move(*blocks), reader);
        }
    }
    advice.read_in_order();
    return std::make_unique<matroska::segment_walk>(document.segment_data());
}

void search_file(const std::filesystem::path& path, const matcher& run_matcher,
                 action& file_action, file_outcome& outcome, index_use index,
                 const track_choice& tracks) {
    // Outlives the search: everything the search reads points into it.
    const matroska::mapped_file file(path);
    matroska::mapped_file_reader reader(file);
    search_document(file.bytes(), run_matcher, file_action, outcome, index, tracks,
                    matroska::mapped_file_advice(file), reader);
    file.check_unchanged();
}

void search_document(matroska::byte_span file, const matcher& run_matcher, action& file_action,
                     file_outcome& outcome, index_use index, const track_choice& tracks) {
    matroska::in_place_reader reader;
    search_document(file, run_matcher, file_action, outcome, index, tracks,
                    matroska::no_access_advice(), reader);
}

void search_document(matroska::byte_span file, const matcher& run_matcher, action& file_action,
                     file_outcome& outcome, index_use index, const track_choice& chosen,
                     const matroska::access_advice& advice, matroska::piece_reader& reader) {
    // Only the pages asked for, until the index is ruled out: the system's read-ahead around the
    // header would fetch megabytes of video, and so would the same around each subtitle.
    if (index == index_use::when_complete) advice.read_sparsely();
    matroska::document document(file);
    const auto tracks = track_table(document, chosen);
    matroska::frame_clock clock(document);
    matroska::frame_decoder decoder;
    const bool needs_time = file_action.needs_time();
    const bool needs_context = file_action.needs_context();

    const std::unique_ptr<matroska::frame_source> source =
        frame_source_for(document, tracks_with_extractor(tracks), index, advice, reader);
    // The damage passed over is told also when a later failure ends the search.
    struct damage_note {
        const matroska::frame_source& source;
        matroska::byte_span file;
        file_outcome& outcome;
        ~damage_note() { outcome.warning = damage_warning(source.skipped(), file); }
    } const note{*source, file, outcome};

    matroska::frame frame;
    // One text for every frame: it grows to the largest and is not allocated again.
    std::string text;
    while (source->next(frame)) {
        const auto entry = tracks.find(frame.track_number);
        if (entry == tracks.end()) throw std::runtime_error("Tried to construct frame with invalid track");
        const searched_track& track = entry->second;
        if (!track.extractor) continue;

        track.extractor->extract(decoder.decode(track.decoding, frame.payload), text);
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
