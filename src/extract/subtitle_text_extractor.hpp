#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "file/byte_span.hpp"

namespace cuesift {

// Turns one frame's payload into the plain text a viewer reads.
class subtitle_text_extractor {
public:
    virtual ~subtitle_text_extractor() = default;

    // Replaces what `text` holds with the payload's text. The caller keeps one string for all its
    // frames: once grown to the largest text, it takes no more memory. The payload ends at its
    // first NUL byte, whatever the codec: muxers that write C strings leave junk after it, which
    // players never show.
    void extract(cuesift::byte_span payload, std::string& text) const;

private:
    // The codec's own steps, on a payload that holds no NUL, written into an empty `text`.
    virtual void codec_text(cuesift::byte_span payload, std::string& text) const = 0;
};

// A new extractor for the supported codec ids (compared byte for byte); null otherwise.
std::shared_ptr<subtitle_text_extractor> make_subtitle_text_extractor(std::string_view codec_id);

}  // namespace cuesift
