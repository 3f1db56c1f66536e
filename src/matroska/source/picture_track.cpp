/*
 * Decodes the blocks of one image subtitle track with a PGS or a VobSub decoder, picked from the
 * codec id at construction and kept in a variant. Blocks go through add in file order, and finish
 * must follow the last one, or the PGS subtitle still waiting for its successor is lost.
 */
#include "matroska/source/picture_track.hpp"

namespace matroska {
namespace {

constexpr std::string_view pgs_codec_id = "S_HDMV/PGS";
constexpr std::string_view vobsub_codec_id = "S_VOBSUB";

std::variant<cuesift::pgs_decoder, cuesift::vobsub_decoder> decoder_for(
    const document_track& track) {
    // Every codec id other than PGS falls through to VobSub unchecked, so callers must ask
    // picture_codec first.
    if (track.codec_id == pgs_codec_id) return cuesift::pgs_decoder();
    return cuesift::vobsub_decoder(byte_span(track.codec_private.data(), track.codec_private.size()));
}

}  // namespace

picture_track::picture_track(const document_track& track) : decoder_(decoder_for(track)) {}

void picture_track::add(byte_span block, std::chrono::nanoseconds time,
                        std::optional<std::chrono::nanoseconds> duration,
                        std::vector<cuesift::image_subtitle>& out) {
    if (auto* pgs = std::get_if<cuesift::pgs_decoder>(&decoder_)) {
        // A display set's end comes with the next one, whatever the block's duration says.
        pgs->add_display_set(block, time, out);
        return;
    }
    auto& vobsub = std::get<cuesift::vobsub_decoder>(decoder_);
    if (auto subtitle = vobsub.decode(block, time, duration)) out.push_back(std::move(*subtitle));
}

void picture_track::finish(std::vector<cuesift::image_subtitle>& out) {
    // VobSub needs no flush here: add appends its subtitle in the same call that decodes it.
    if (auto* pgs = std::get_if<cuesift::pgs_decoder>(&decoder_)) pgs->finish(out);
}

std::uint64_t picture_track::damaged() const {
    return std::visit([](const auto& decoder) { return decoder.damaged(); }, decoder_);
}

bool picture_codec(const std::string& codec_id) {
    return codec_id == pgs_codec_id || codec_id == vobsub_codec_id;
}

}  // namespace matroska
