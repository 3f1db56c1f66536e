/*
 * Serves a PGS file as a subtitle source with one track, described from its file name. The
 * constructor decides whether the track is chosen and adds it to held_ only if its images are to
 * be read. The first next() then runs the whole file through reader_ and decoder_ into held_,
 * which hands out the subtitles. Listing builds the same source but never calls next(), so it
 * decodes nothing.
 */
#include "sup_file/sup_source.hpp"

#include <chrono>
#include <string>
#include <vector>

#include "image/pgs_decoder.hpp"
#include "image/pgs_segment.hpp"
#include "image/sup_reader.hpp"
#include "source/held_subtitles.hpp"
#include "subtitle_file/file_name_language.hpp"

namespace sup_file {
namespace {

// As a subtitle file's: the number mkvmerge gives a file muxed alone.
constexpr std::uint64_t track_number = 1;

cuesift::subtitle_track track_of(std::string_view file_name) {
    cuesift::subtitle_track track;
    track.number = track_number;
    track.codec_id = "S_HDMV/PGS";
    // A name without a language says nothing of it: "und", as mkvmerge stores such a track.
    track.language = "und";
    track.language_bcp47 = subtitle_file::file_name_language(file_name);
    return track;
}

class sup_source final : public cuesift::subtitle_source {
public:
    sup_source(const cuesift::source_input& input, const cuesift::source_options& options)
        : file_(input.bytes), track_(track_of(input.file_name)) {
        // Track numbers name a Matroska file's tracks; a subtitle file has none to choose.
        chosen_ = !options.tracks.names_numbers() && options.tracks.chooses(track_);
        // An image track in held_ marks that there is something to read: without one, next()
        // returns false before touching the file and kept_settings() gives nothing.
        if (options.read_image_text && chosen_) {
            held_.add_image_track(track_, options.read_image_text(cuesift::track_language(track_)));
        }
        input.advice.read_in_order();
    }

    bool next(cuesift::source_subtitle& out) override {
        if (!held_.has_image_tracks()) return false;
        if (!read_) read_in_full();
        return held_.next(out);
    }

    cuesift::subtitle_times times() override { return held_.times(); }

    // Both counts come from the reader and decoder that read_in_full() drives, so they cover the
    // file only once next() has run.
    std::optional<std::string> damage() const override {
        std::optional<std::string> warning;
        if (reader_.skipped_bytes() > 0) {
            warning = "skipped " + std::to_string(reader_.skipped_bytes()) + " unreadable bytes";
        }
        return cuesift::with_damaged_pictures(std::move(warning), decoder_.damaged());
    }

    std::optional<std::string> kept_settings() const override {
        if (!held_.has_image_tracks()) return std::nullopt;
        return held_.settings();
    }

    void list_track(const cuesift::track_lister& each, bool ocr) const {
        using cuesift::track_treatment;
        // `ocr` is passed in because list_tracks() removes the reading function from the options
        // this source sees; without OCR, being chosen makes no difference to the treatment.
        const track_treatment treatment = !ocr      ? track_treatment::images_without_ocr
                                          : chosen_ ? track_treatment::images_searched
                                                    : track_treatment::images_not_chosen;
        each({&track_, cuesift::subtitle_track_type, treatment, chosen_});
    }

private:
    void read_in_full() {
        // Set before the work, so a read that throws is not started again by a later next().
        read_ = true;
        std::vector<cuesift::image_subtitle> pictures;
        cuesift::pgs_segment segment;
        std::chrono::nanoseconds time{};
        while (reader_.next(segment, time)) {
            held_.walked_to(file_, segment.data.data());
            decoder_.add_segment(segment, time, pictures);
            held_.add_images(0, pictures);
        }
        // The decoder can still give pictures after the last segment; they must be added before
        // held_ is told that no more will come.
        decoder_.finish(pictures);
        held_.add_images(0, pictures);
        held_.finish();
    }

    cuesift::byte_span file_;
    cuesift::subtitle_track track_;
    bool chosen_ = false;
    // Initialized from file_, so file_ must stay declared above it.
    cuesift::sup_reader reader_{file_};
    cuesift::pgs_decoder decoder_;
    cuesift::held_subtitles held_;
    bool read_ = false;
};

}  // namespace

bool claims(cuesift::byte_span first_bytes) { return cuesift::sup_reader::starts_sup(first_bytes); }

std::unique_ptr<cuesift::subtitle_source> open_subtitles(const cuesift::source_input& input,
                                                         const cuesift::source_options& options) {
    return std::make_unique<sup_source>(input, options);
}

void list_tracks(const cuesift::source_input& input, const cuesift::source_options& options,
                 const cuesift::track_lister& each) {
    // The listing reads no picture: it needs no reading.
    cuesift::source_options listing = options;
    // With no reading function the constructor adds no image track but still works out chosen_;
    // whether the run has OCR is taken from the untouched options.
    listing.read_image_text = nullptr;
    sup_source(input, listing).list_track(each, options.read_image_text != nullptr);
}

}  // namespace sup_file
