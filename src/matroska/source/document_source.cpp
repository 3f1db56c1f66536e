#include "matroska/source/document_source.hpp"

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "extract/subtitle_text_extractor.hpp"
#include "matroska/document.hpp"
#include "matroska/element_ids.hpp"
#include "matroska/frame_clock.hpp"
#include "matroska/frame_decoder.hpp"
#include "matroska/source/frame_source_choice.hpp"
#include "matroska/source/track_treatment.hpp"

namespace matroska {
namespace {

using cuesift::source_subtitle;
using cuesift::subtitle_times;

// A track as the search uses it: how its text is extracted (null: not searched, or not chosen),
// what outputs show of it, and how its stored frames are decoded.
struct searched_track {
    std::shared_ptr<cuesift::subtitle_text_extractor> extractor;
    cuesift::subtitle_track shown;
    track_decoding decoding;
    std::uint64_t uid = 0;
};

using track_table = std::unordered_map<std::uint64_t, searched_track>;

// The document's tracks by number. A later entry with the same number replaces an earlier one.
// Only a track the search reads and the run chooses gets an extractor; the frames of the others
// cost no more than a video track's.
track_table tracks_of(document& document, const cuesift::track_choice& chosen) {
    track_table table;
    for (const document_track& track : document.tracks()) {
        searched_track searched{nullptr, cuesift::shown_track(track), {}, track.uid};
        if (cuesift::treatment_of(track, chosen.chooses(searched.shown), false) ==
            cuesift::track_treatment::searched) {
            searched.extractor = cuesift::make_subtitle_text_extractor(track.codec_id);
            searched.decoding = *decoding_for(track.encodings);
        }
        table.insert_or_assign(track.number, std::move(searched));
    }
    return table;
}

// The tracks whose frames are searched: those with an extractor.
std::vector<indexed_track> tracks_with_extractor(const track_table& table) {
    std::vector<indexed_track> tracks;
    for (const auto& [number, track] : table) {
        if (track.extractor) tracks.push_back({number, track.uid});
    }
    return tracks;
}

// Says where unreadable bytes were passed over, counted from the start of the file.
std::optional<std::string> damage_warning(const skipped_bytes& skipped, byte_span file) {
    if (skipped.stretches == 0) return std::nullopt;
    std::string text = "skipped " + std::to_string(skipped.total) + " unreadable bytes";
    if (skipped.stretches > 1) text += " in " + std::to_string(skipped.stretches) + " places, the first";
    text += " at offset " + std::to_string(skipped.first - file.data());
    return text;
}

class document_source final : public cuesift::subtitle_source {
public:
    document_source(const cuesift::source_input& input, const cuesift::source_options& options)
        : file_(input.bytes),
          document_(file_),
          tracks_(tracks_of(document_, options.tracks)),
          clock_(document_),
          frames_(frame_source_for(document_, tracks_with_extractor(tracks_), options.index,
                                   input.advice, input.reader)) {}

    bool next(source_subtitle& out) override {
        while (frames_->next(frame_)) {
            const auto entry = tracks_.find(frame_.track_number);
            if (entry == tracks_.end()) {
                throw std::runtime_error("Tried to construct frame with invalid track");
            }
            const searched_track& track = entry->second;
            if (!track.extractor) continue;
            track.extractor->extract(decoder_.decode(track.decoding, frame_.payload), text_);
            out = {&track.shown, frame_.lace_index, text_};
            return true;
        }
        return false;
    }

    // The presentation time, and the end when the block has a BlockDuration.
    subtitle_times times() override {
        subtitle_times times{clock_.time_of(frame_), std::nullopt};
        if (const auto duration = clock_.duration_of(frame_)) {
            // Unsigned arithmetic wraps on overflow where signed arithmetic would be undefined.
            times.end = std::chrono::nanoseconds(static_cast<std::int64_t>(
                static_cast<std::uint64_t>(times.start.count()) +
                static_cast<std::uint64_t>(duration->count())));
        }
        return times;
    }

    std::optional<std::string> damage() const override {
        return damage_warning(frames_->skipped(), file_);
    }

    // A whole-Segment walk is worth keeping; the frames an index leads to are quick to read again.
    std::optional<std::string> kept_settings() const override {
        if (frames_->reads_whole_segment()) return std::string();
        return std::nullopt;
    }

private:
    byte_span file_;
    document document_;
    track_table tracks_;
    frame_clock clock_;
    frame_decoder decoder_;
    std::unique_ptr<frame_source> frames_;
    frame frame_;
    // One text for every frame: it grows to the largest and is not allocated again.
    std::string text_;
};

}  // namespace

bool claims(byte_span first_bytes) {
    // The EBML header's ID, stored big-endian in the first four bytes.
    if (first_bytes.size() < 4) return false;
    for (unsigned i = 0; i < 4; ++i) {
        if (first_bytes[i] != ((ebml_id >> (24 - 8 * i)) & 0xFF)) return false;
    }
    return true;
}

std::unique_ptr<cuesift::subtitle_source> open_subtitles(const cuesift::source_input& input,
                                                         const cuesift::source_options& options) {
    // Only the pages asked for, until the index is ruled out: the system's read-ahead around the
    // header would fetch megabytes of video, and so would the same around each subtitle.
    if (options.index == cuesift::index_use::when_complete) input.advice.read_sparsely();
    return std::make_unique<document_source>(input, options);
}

}  // namespace matroska
