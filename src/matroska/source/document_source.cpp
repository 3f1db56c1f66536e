#include "matroska/source/document_source.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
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
#include "matroska/source/picture_track.hpp"
#include "matroska/source/track_treatment.hpp"
#include "source/held_subtitles.hpp"

namespace matroska {
namespace {

using cuesift::source_subtitle;
using cuesift::subtitle_times;

// A track as the search uses it: how its text is extracted (null: not searched, or not chosen),
// or its pictures decoded (none: not an image track searched), what outputs show of it, and how
// its stored frames are decoded.
struct searched_track {
    std::shared_ptr<cuesift::subtitle_text_extractor> extractor;
    std::optional<picture_track> pictures;
    std::size_t image_track = 0;  // its number among the held subtitles' image tracks
    cuesift::subtitle_track shown;
    track_decoding decoding;
    std::uint64_t uid = 0;

    bool searched() const { return extractor || pictures; }
};

using track_table = std::unordered_map<std::uint64_t, searched_track>;

// The document's tracks by number. A later entry with the same number replaces an earlier one.
// Only a track the search reads and the run chooses gets an extractor; the frames of the others
// cost no more than a video track's.
track_table tracks_of(document& document, const cuesift::source_options& options) {
    track_table table;
    for (const document_track& track : document.tracks()) {
        searched_track searched{nullptr, std::nullopt, 0, cuesift::shown_track(track), {}, track.uid};
        const cuesift::track_treatment treatment = cuesift::treatment_of(
            track, options.tracks.chooses(searched.shown), options.read_image_text != nullptr);
        if (treatment == cuesift::track_treatment::searched) {
            searched.extractor = cuesift::make_subtitle_text_extractor(track.codec_id);
        } else if (treatment == cuesift::track_treatment::images_searched) {
            searched.pictures.emplace(track);
        }
        if (searched.searched()) searched.decoding = *decoding_for(track.encodings);
        table.insert_or_assign(track.number, std::move(searched));
    }
    return table;
}

// The image tracks of the table, each with its reading, in the order of their numbers (so that
// the settings read the same every time).
cuesift::held_subtitles image_tracks_of(track_table& table, const cuesift::source_options& options) {
    std::vector<std::uint64_t> numbers;
    for (const auto& [number, track] : table) {
        if (track.pictures) numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    cuesift::held_subtitles held;
    for (const std::uint64_t number : numbers) {
        searched_track& track = table.at(number);
        track.image_track = held.add_image_track(
            track.shown, options.read_image_text(cuesift::track_language(track.shown)));
    }
    return held;
}

// The tracks whose frames are searched.
std::vector<indexed_track> searched_tracks(const track_table& table) {
    std::vector<indexed_track> tracks;
    for (const auto& [number, track] : table) {
        if (track.searched()) tracks.push_back({number, track.uid});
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
          tracks_(tracks_of(document_, options)),
          held_(image_tracks_of(tracks_, options)),
          clock_(document_),
          frames_(frame_source_for(document_, searched_tracks(tracks_), options.index,
                                   input.advice, input.reader)),
          passes_over_tracks_(passes_over_tracks(document_, searched_tracks(tracks_))) {}

    bool next(source_subtitle& out) override {
        if (held_.has_image_tracks()) {
            if (!read_in_full_) read_in_full();
            return held_.next(out);
        }
        while (frames_->next(frame_)) {
            const searched_track& track = track_of(frame_);
            if (!track.extractor) continue;
            track.extractor->extract(decoder_.decode(track.decoding, frame_.payload), text_);
            out = {&track.shown, frame_.lace_index, text_};
            return true;
        }
        return false;
    }

    subtitle_times times() override {
        if (held_.has_image_tracks()) return held_.times();
        return frame_times();
    }

    std::optional<std::string> damage() const override {
        std::uint64_t damaged_pictures = 0;
        for (const auto& [number, track] : tracks_) {
            if (track.pictures) damaged_pictures += track.pictures->damaged();
        }
        return cuesift::with_damaged_pictures(damage_warning(frames_->skipped(), file_),
                                              damaged_pictures);
    }

    // The text of pictures is worth keeping, and so is a whole-Segment walk that passes over
    // blocks of tracks not searched (video, audio). The frames an index leads to are quick to read
    // again, and so is a file whose every track is searched: replaying it from the cache costs
    // more than reading it.
    std::optional<std::string> kept_settings() const override {
        if (held_.has_image_tracks()) return held_.settings();
        if (frames_->reads_whole_segment() && passes_over_tracks_) return std::string();
        return std::nullopt;
    }

private:
    // The presentation time, and the end when the block has a BlockDuration.
    subtitle_times frame_times() {
        subtitle_times times{clock_.time_of(frame_), std::nullopt};
        if (const auto duration = clock_.duration_of(frame_)) {
            // Unsigned arithmetic wraps on overflow where signed arithmetic would be undefined.
            times.end = std::chrono::nanoseconds(static_cast<std::int64_t>(
                static_cast<std::uint64_t>(times.start.count()) +
                static_cast<std::uint64_t>(duration->count())));
        }
        return times;
    }

    // The whole file's subtitles at once, so that the pictures are read on every core: the text
    // tracks' as they come, the image tracks' given to their readings.
    void read_in_full() {
        read_in_full_ = true;
        std::vector<cuesift::image_subtitle> pictures;
        while (frames_->next(frame_)) {
            searched_track& track = track_of(frame_);
            if (track.extractor) {
                track.extractor->extract(decoder_.decode(track.decoding, frame_.payload), text_);
                subtitle_times times;
                std::exception_ptr time_failure;
                try {
                    times = frame_times();
                } catch (const std::exception&) {
                    time_failure = std::current_exception();
                }
                held_.add_text(track.shown, frame_.lace_index, text_, times, time_failure);
            } else if (track.pictures) {
                held_.walked_to(file_, frame_.payload.data());
                track.pictures->add(decoder_.decode(track.decoding, frame_.payload),
                                    clock_.time_of(frame_), clock_.duration_of(frame_), pictures);
                held_.add_images(track.image_track, pictures);
            }
        }
        for (auto& [number, track] : tracks_) {
            if (!track.pictures) continue;
            track.pictures->finish(pictures);
            held_.add_images(track.image_track, pictures);
        }
        held_.finish();
    }

    searched_track& track_of(const frame& f) {
        const auto entry = tracks_.find(f.track_number);
        if (entry == tracks_.end()) throw std::runtime_error("Tried to construct frame with invalid track");
        return entry->second;
    }

    byte_span file_;
    document document_;
    track_table tracks_;
    cuesift::held_subtitles held_;
    bool read_in_full_ = false;
    frame_clock clock_;
    frame_decoder decoder_;
    std::unique_ptr<frame_source> frames_;
    bool passes_over_tracks_;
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
