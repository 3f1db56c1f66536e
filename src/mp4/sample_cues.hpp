#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "mp4/box.hpp"

namespace mp4 {

// The cue texts one sample of a text track stores, before its codec's text steps:
// - tx3g and QuickTime's text: the text after its 16-bit length, UTF-16 with its byte-order mark turned into UTF-8;
//   nothing for a sample of no text, which is the gap between subtitles.
// - wvtt: the payload (payl) of each cue box (vttc) in turn; nothing for vtte, the gap.
class sample_cues {
public:
    // `converted` holds UTF-8 made from UTF-16, for as long as the cue is used.
    sample_cues(std::uint32_t codec, byte_span sample, std::string& converted) noexcept
        : codec_(codec), rest_(sample), boxes_(sample), converted_(converted) {}

    // The next cue's text; false after the last. Throws std::runtime_error on a wvtt sample whose
    // boxes do not fit it.
    bool next(std::string_view& cue);
    // Whether a tx3g sample held fewer bytes than its length told: its text is cut there.
    bool cut_short() const noexcept { return cut_short_; }

private:
    bool next_tx3g(std::string_view& cue);

    std::uint32_t codec_;
    byte_span rest_;
    child_boxes boxes_;
    std::string& converted_;
    bool cut_short_ = false;
};

}  // namespace mp4
