#include "search/search_file.hpp"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

#include "extract/subtitle_text_extractor.hpp"
#include "matroska/document.hpp"
#include "matroska/frame_clock.hpp"
#include "matroska/frame_decoder.hpp"
#include "matroska/mapped_file.hpp"
#include "matroska/segment_walk.hpp"

namespace cuesift {
namespace {

// A track as the search uses it: how its text is extracted (null: not searched), what outputs
// show of it, and how its stored frames are decoded.
struct searched_track {
    std::shared_ptr<subtitle_text_extractor> extractor;
    subtitle_track shown;
    matroska::track_decoding decoding;
};

// A text track whose encodings cannot be undone (encryption, bzlib, ...) is not searched.
void add_decoding(searched_track& searched, const matroska::document_track& track) {
    if (!searched.extractor) return;
    if (auto decoding = matroska::decoding_for(track.encodings)) {
        searched.decoding = std::move(*decoding);
    } else {
        searched.extractor = nullptr;
    }
}

// The document's tracks by number. A later entry with the same number replaces an earlier one.
std::unordered_map<std::uint64_t, searched_track> track_table(matroska::document& document) {
    std::unordered_map<std::uint64_t, searched_track> table;
    for (const matroska::document_track& track : document.tracks()) {
        searched_track searched{make_subtitle_text_extractor(track.codec_id),
                                subtitle_track{track.number, track.codec_id, track.name,
                                               track.language, track.language_bcp47},
                                {}};
        add_decoding(searched, track);
        table.insert_or_assign(track.number, std::move(searched));
    }
    return table;
}

// Where this file's frames come from: the walk of the whole Segment.
std::unique_ptr<matroska::frame_source> frame_source_for(const matroska::document& document) {
    return std::make_unique<matroska::segment_walk>(document.segment_data());
}

}  // namespace

void search_file(const std::filesystem::path& path, const matcher& run_matcher,
                 action& file_action) {
    // Outlives the search: everything the search reads points into it.
    const matroska::mapped_file file(path);
    search_document(file.bytes(), run_matcher, file_action);
}

void search_document(matroska::byte_span file, const matcher& run_matcher, action& file_action) {
    matroska::document document(file);
    const auto tracks = track_table(document);
    matroska::frame_clock clock(document);
    matroska::frame_decoder decoder;
    const bool needs_time = file_action.needs_time();

    const std::unique_ptr<matroska::frame_source> source = frame_source_for(document);
    matroska::frame frame;
    while (source->next(frame)) {
        const auto entry = tracks.find(frame.track_number);
        if (entry == tracks.end()) throw std::runtime_error("Tried to construct frame with invalid track");
        const searched_track& track = entry->second;
        if (!track.extractor) continue;

        const std::string text =
            track.extractor->extract(decoder.decode(track.decoding, frame.payload));
        if (const match_result result = run_matcher.match(text)) {
            subtitle_event event{&track.shown, frame.lace_index, text, *result};
            if (needs_time) event.time = clock.time_of(frame);
            file_action.match(event);
        }
    }
}

}  // namespace cuesift
