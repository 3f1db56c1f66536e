/*
 * Gives a sample's texts one call at a time: a wvtt sample is walked box by box, while any other
 * codec yields at most one text, because next_tx3g empties rest_ once it has read the length.
 */
#include "mp4/sample_cues.hpp"

#include "mp4/box_types.hpp"
#include "text/utf16_bytes.hpp"

namespace mp4 {

bool sample_cues::next_tx3g(std::string_view& cue) {
    if (rest_.size() < 2) return false;
    // The length is big-endian: bytes 01 02 mean 258. The text is shorter than that when the
    // sample ends early.
    const std::uint64_t length = std::uint64_t{rest_[0]} << 8 | rest_[1];
    const byte_span text = rest_.drop(2).first(length);
    cut_short_ = text.size() < length;
    rest_ = {};  // one text per sample: the style boxes after it are not text
    if (text.empty()) return false;
    const bool big_endian = text.size() >= 2 && text[0] == 0xFE && text[1] == 0xFF;
    const bool little_endian = text.size() >= 2 && text[0] == 0xFF && text[1] == 0xFE;
    if (!big_endian && !little_endian) {
        cue = text.chars();
        return true;
    }
    converted_.clear();
    cuesift::append_utf8_of_utf16(text.drop(2).chars(), big_endian, converted_);
    cue = converted_;
    return true;
}

bool sample_cues::next(std::string_view& cue) {
    if (codec_ != sample_entry::wvtt) return next_tx3g(cue);
    for (box cue_box; boxes_.next(cue_box);) {
        if (cue_box.type != box_type::vttc) continue;
        const std::optional<byte_span> payload = find_child(cue_box.body, box_type::payl);
        // A cue box without payl still counts as a cue, with empty text.
        cue = payload ? payload->chars() : std::string_view();
        return true;
    }
    return false;
}

}  // namespace mp4
