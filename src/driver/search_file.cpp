/*
 * Searches the subtitle frames of a Matroska file held as bytes. Extractors are first gathered by
 * track number; each frame then goes through its track's extractor to the matcher, and matching
 * text goes to the action.
 */
#include "driver/search_file.hpp"

#include <cstdint>
#include <unordered_map>
#include <utility>

#include "extract/subtitle_text_extractor.hpp"
#include "matroska/document.hpp"
#include "matroska/frame.hpp"
#include "matroska/mapped_file.hpp"

namespace cuesift {

void search_file(const std::filesystem::path& path,
                 const std::shared_ptr<const matcher>& run_matcher,
                 const std::shared_ptr<action>& file_action) {
    // Outlives the search: everything the search reads points into it.
    const matroska::mapped_file file(path);
    search_document(file.bytes(), *run_matcher, *file_action);
    // Runs only once the whole search has returned; an exception from the search skips it.
    file.check_unchanged();
}

void search_document(matroska::byte_span file, const matcher& run_matcher, action& file_action) {
    matroska::document document(file);

    // A later track entry with the same number replaces an earlier one, extractor or not.
    std::unordered_map<std::uint64_t, std::shared_ptr<subtitle_text_extractor>> extractors;
    for (const auto& track : document.tracks()) {
        // A null extractor is stored too: if track 3 is listed twice and the second has none,
        // frames of track 3 are skipped.
        extractors.insert_or_assign(track->number, make_subtitle_text_extractor(track->codec_id));
    }

    for (const auto& frame : document.frames()) {
        const subtitle_text_extractor* extractor = nullptr;
        {
            const auto track = frame.track();
            if (const auto entry = extractors.find(track->number); entry != extractors.end()) {
                // The raw pointer stays valid because the map owns the extractor and no longer
                // changes.
                extractor = entry->second.get();
            }
        }
        if (extractor == nullptr) continue;

        std::string text = extractor->extract(frame.data());
        if (const match_result result = run_matcher.match(text)) {
            file_action.apply(std::move(text), frame, *result);
        }
    }
}

}  // namespace cuesift
