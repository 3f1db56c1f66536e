#include "mp4/movie_source.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "extract/subtitle_text_extractor.hpp"
#include "file/access_advice.hpp"
#include "mp4/box_types.hpp"
#include "mp4/fragment_samples.hpp"
#include "mp4/movie.hpp"
#include "mp4/sample_cues.hpp"
#include "mp4/sample_read_ahead.hpp"
#include "mp4/sample_table.hpp"
#include "mp4/top_level_boxes.hpp"
#include "mp4/track_treatment.hpp"

namespace mp4 {
namespace {

using cuesift::source_subtitle;
using cuesift::subtitle_times;

// The most of a sample read: a tx3g or text sample's 16-bit length and the most text it can tell; a wvtt
// sample's cues are far smaller than this.
constexpr std::uint64_t tx3g_read_limit = 2 + 0xFFFF;
constexpr std::uint64_t wvtt_size_limit = 1 << 20;

// A text track the search reads: how outputs show it, its text steps and its clock.
struct searched_track {
    cuesift::subtitle_track shown;
    std::shared_ptr<cuesift::subtitle_text_extractor> extractor;
    std::uint32_t codec = 0;
    std::uint32_t timescale = 0;
    std::int64_t media_start = 0;
    std::chrono::nanoseconds empty_lead{};
};

// A text track's tables are walked a few bytes at a time, in step: their pages are asked for at
// once, where a cold file would otherwise be read a page at a time.
void advise_tables(const sample_table_boxes& table, const cuesift::access_advice& advice) {
    for (const box& stored : {table.stts, table.ctts, table.stsc, table.sizes, table.offsets}) {
        advice.will_need(stored.body);
    }
}

std::chrono::nanoseconds wrapping_sum(std::chrono::nanoseconds a, std::chrono::nanoseconds b) {
    // Unsigned arithmetic wraps on overflow where signed arithmetic would be undefined.
    return std::chrono::nanoseconds(static_cast<std::int64_t>(
        static_cast<std::uint64_t>(a.count()) + static_cast<std::uint64_t>(b.count())));
}

class movie_source final : public cuesift::subtitle_source {
public:
    movie_source(const cuesift::source_input& input, const cuesift::source_options& options)
        : file_(input.bytes), reader_(input.reader), samples_(input.bytes, input.advice) {
        const movie movie = read_movie(find_moov(file_, reader_));
        for (const movie_track& track : movie.tracks) {
            searched_track searched{shown_track(track), nullptr, track.codec, track.timescale,
                                    track.media_start, track.empty_lead};
            const bool chosen = options.tracks.chooses(searched.shown);
            if (treatment_of(track, chosen) != cuesift::track_treatment::searched) continue;
            searched.extractor = cuesift::make_subtitle_text_extractor(searched.shown.codec_id);
            if (track.timescale == 0) {
                throw std::runtime_error("MP4 track " + std::to_string(track.id) + " has a timescale of 0");
            }
            advise_tables(track.table, input.advice);
            const sample_table table(track.table, file_.size());
            samples_.add_table(table);
            fragment_tracks_.push_back({track.id, track.defaults, 0});
            tracks_.push_back(std::move(searched));
        }
        fragmented_ = movie.fragmented && !tracks_.empty();
    }

    bool next(source_subtitle& out) override {
        for (;;) {
            if (cues_) {
                std::string_view cue;
                if (cues_->next(cue)) {
                    const searched_track& track = tracks_[track_];
                    track.extractor->extract({reinterpret_cast<const std::uint8_t*>(cue.data()), cue.size()}, text_);
                    out = {&track.shown, lace_index_++, text_};
                    return true;
                }
                if (cues_->cut_short()) ++cut_short_;
                cues_.reset();
            }
            if (!next_sample()) return false;
            cues_.emplace(tracks_[track_].codec, read_sample(), converted_);
            lace_index_ = 0;
        }
    }

    subtitle_times times() override {
        const searched_track& track = tracks_[track_];
        const std::uint64_t ticks = static_cast<std::uint64_t>(sample_.time) -
                                    static_cast<std::uint64_t>(track.media_start);
        const auto start = wrapping_sum(
            ticks_to_time(static_cast<std::int64_t>(ticks), track.timescale), track.empty_lead);
        const auto length = ticks_to_time(static_cast<std::int64_t>(sample_.duration), track.timescale);
        return {start, wrapping_sum(start, length)};
    }

    std::optional<std::string> damage() const override {
        if (cut_short_ == 0) return std::nullopt;
        return "read " + std::to_string(cut_short_) + (cut_short_ == 1 ? " tx3g sample" : " tx3g samples") +
               " holding less text than its length told";
    }

private:
    // The next sample: the sample tables' first, in the order of their offsets, then the
    // fragments'.
    bool next_sample() {
        if (samples_.next(track_, sample_)) return true;
        if (!fragmented_) return false;
        for (;;) {
            if (fragment_ && fragment_->next(track_, sample_)) return true;
            fragment_.reset();
            box_header header;
            std::uint64_t offset = 0;
            do {
                if (!walk_.next(header, offset)) return false;
            } while (header.type != box_type::moof);
            // In place, as the moov: a fragment's header is a page or two.
            fragment_.emplace(body_of(file_, header, offset), offset, fragment_tracks_, file_.size());
        }
    }

    byte_span read_sample() {
        if (sample_.offset > file_.size() || sample_.size > file_.size() - sample_.offset) {
            throw std::runtime_error("MP4 subtitle sample at offset " + std::to_string(sample_.offset) +
                                     " runs past the end of the file");
        }
        std::uint64_t size = sample_.size;
        if (tracks_[track_].codec != sample_entry::wvtt) {
            size = std::min(size, tx3g_read_limit);
        } else if (size > wvtt_size_limit) {
            throw std::runtime_error("MP4 subtitle sample at offset " + std::to_string(sample_.offset) +
                                     " is larger than any subtitle");
        }
        return reader_.read(file_.drop(sample_.offset).first(size));
    }

    byte_span file_;
    cuesift::piece_reader& reader_;
    std::vector<searched_track> tracks_;
    sample_read_ahead samples_;  // of the tables, one a track
    bool fragmented_ = false;
    std::vector<fragmented_track> fragment_tracks_;  // as tracks_, for the fragments
    top_level_boxes walk_{file_, reader_};
    std::optional<fragment_samples> fragment_;

    std::size_t track_ = 0;  // of the sample being read
    sample sample_;
    std::optional<sample_cues> cues_;
    std::uint8_t lace_index_ = 0;
    std::string converted_;
    std::string text_;  // one for every cue: it grows to the largest and is not allocated again
    std::uint64_t cut_short_ = 0;
};

}  // namespace

bool claims(cuesift::byte_span first_bytes) {
    if (first_bytes.size() < 8) return false;
    field_reader fields(first_bytes, 0);
    const std::uint32_t size = fields.u32();
    const std::uint32_t type = fields.u32();
    if (type == box_type::ftyp) return true;
    // 0 runs to the end of the file, 1 has a 64-bit size after the type.
    const bool plausible_size = size == 0 || size == 1 || size >= 8;
    return plausible_size && (type == box_type::moov || type == box_type::mdat || type == box_type::free ||
                              type == box_type::skip || type == box_type::wide);
}

std::unique_ptr<cuesift::subtitle_source> open_subtitles(const cuesift::source_input& input,
                                                         const cuesift::source_options& options) {
    // Only the pages asked for: the system's read-ahead around each subtitle would fetch
    // megabytes of video.
    input.advice.read_sparsely();
    return std::make_unique<movie_source>(input, options);
}

}  // namespace mp4
