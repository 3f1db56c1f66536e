#include "subtitle_file/subtitle_file_source.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "extract/subtitle_text_extractor.hpp"
#include "subtitle_file/file_name_language.hpp"
#include "subtitle_file/subtitle_parser.hpp"
#include "subtitle_file/srt_parser.hpp"
#include "subtitle_file/subtitle_probe.hpp"
#include "subtitle_file/subtitle_text.hpp"

namespace subtitle_file {
namespace {

// Matroska's track numbers start at 1, and mkvmerge gives a file muxed alone that number.
constexpr std::uint64_t track_number = 1;

cuesift::subtitle_track track_of(subtitle_format format, std::string_view file_name) {
    cuesift::subtitle_track track;
    track.number = track_number;
    track.codec_id = codec_id(format);
    // A name without a language says nothing of it: "und", as mkvmerge stores such a track.
    track.language = "und";
    track.language_bcp47 = file_name_language(file_name);
    return track;
}

class subtitle_file_source final : public cuesift::subtitle_source {
public:
    subtitle_file_source(const cuesift::source_input& input, const cuesift::source_options& options) {
        // Read once, from start to end.
        input.advice.read_in_order();
        const std::string_view text = utf8_subtitle_text(input.bytes.chars(), options.subtitle_encoding, converted_);
        const subtitle_format format = probe_subtitle_format(text).value_or(subtitle_format::srt);
        if (format == subtitle_format::srt && srt_in_start_order(text)) {
            // The search takes the cues as they are read: no list of them, no second pass.
            parsed_ = {format, cue_list(text)};
            streamed_.emplace(text);
        } else {
            parsed_ = parse_subtitles(format, text);
        }
        track_ = track_of(parsed_.format, input.file_name);
        // Track numbers name a Matroska file's tracks; a subtitle file has none to choose.
        chosen_ = !options.tracks.names_numbers() && options.tracks.chooses(track_);
        if (!chosen_) next_ = parsed_.cues.cues().size();
        extractor_ = cuesift::make_subtitle_text_extractor(track_.codec_id);
    }

    bool next(cuesift::source_subtitle& out) override {
        if (!next_cue()) return false;
        const std::string_view payload = cue_payload(parsed_, *current_, joined_);
        extractor_->extract({reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()}, text_);
        out = {&track_, 0, text_};
        return true;
    }

    // The file's one track, as the search treats it.
    void list_track(const cuesift::track_lister& each) const {
        const auto treatment =
            chosen_ ? cuesift::track_treatment::searched : cuesift::track_treatment::not_chosen;
        each({&track_, cuesift::subtitle_track_type, treatment, chosen_});
    }

    cuesift::subtitle_times times() override { return {current_->start, current_->end}; }

    std::optional<std::string> damage() const override {
        std::uint64_t passed_over = parsed_.passed_over;
        if (streamed_) {
            // The whole file's count, as for a file read at once, however far the search went.
            srt_cues rest = *streamed_;
            cue c;
            while (rest.next(c)) continue;
            passed_over = rest.passed_over();
        }
        if (passed_over == 0) return std::nullopt;
        return "passed over " + std::to_string(passed_over) + (passed_over == 1 ? " block" : " blocks") +
               " that did not parse";
    }

private:
    bool next_cue() {
        if (streamed_) {
            if (!chosen_ || !streamed_->next(streamed_cue_)) return false;
            current_ = &streamed_cue_;
            return true;
        }
        const auto& cues = parsed_.cues.cues();
        if (next_ == cues.size()) return false;
        current_ = &cues[next_++];
        return true;
    }

    std::string converted_;  // the file's text when it was not UTF-8
    parsed_subtitles parsed_;  // of a file read at once; an SRT file read as searched keeps its text
    std::optional<srt_cues> streamed_;
    cue streamed_cue_;
    cuesift::subtitle_track track_;
    bool chosen_ = false;
    std::shared_ptr<cuesift::subtitle_text_extractor> extractor_;
    std::size_t next_ = 0;
    const cue* current_ = nullptr;
    std::string joined_;  // one for every cue
    std::string text_;  // one for every cue
};

}  // namespace

bool claims(cuesift::byte_span first_bytes) {
    return probe_subtitle_format(first_bytes.chars()).has_value();
}

std::unique_ptr<cuesift::subtitle_source> open_subtitles(const cuesift::source_input& input,
                                                         const cuesift::source_options& options) {
    return std::make_unique<subtitle_file_source>(input, options);
}

void list_tracks(const cuesift::source_input& input, const cuesift::source_options& options,
                 const cuesift::track_lister& each) {
    subtitle_file_source(input, options).list_track(each);
}

}  // namespace subtitle_file
