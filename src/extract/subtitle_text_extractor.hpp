#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "matroska/byte_span.hpp"

namespace cuesift {

// Turns one frame's payload into the plain text a viewer reads.
class subtitle_text_extractor {
public:
    virtual ~subtitle_text_extractor() = default;

    // The payload ends at its first NUL byte, whatever the codec: muxers that write C strings
    // leave junk after it, which players never show.
    std::string extract(matroska::byte_span payload) const;

private:
    // The codec's own steps, on a payload that holds no NUL.
    virtual std::string codec_text(matroska::byte_span payload) const = 0;
};

// A new extractor for the supported codec ids (compared byte for byte); null otherwise.
std::shared_ptr<subtitle_text_extractor> make_subtitle_text_extractor(std::string_view codec_id);

}  // namespace cuesift
