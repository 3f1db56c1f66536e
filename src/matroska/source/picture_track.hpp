#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "file/byte_span.hpp"
#include "image/pgs_decoder.hpp"
#include "image/subtitle_image.hpp"
#include "image/vobsub_decoder.hpp"
#include "matroska/document_records.hpp"

namespace matroska {

// The pictures of one image subtitle track, decoded block by block as its codec says.
class picture_track {
public:
    // Only for a track of a codec picture_codec says is read.
    explicit picture_track(const document_track& track);

    // The subtitles a block completes, in the order they show, appended to `out`.
    void add(byte_span block, std::chrono::nanoseconds time,
             std::optional<std::chrono::nanoseconds> duration,
             std::vector<cuesift::image_subtitle>& out);
    // The subtitle still showing after the last block.
    void finish(std::vector<cuesift::image_subtitle>& out);
    // Parts of the pictures passed over as damaged.
    std::uint64_t damaged() const;

private:
    std::variant<cuesift::pgs_decoder, cuesift::vobsub_decoder> decoder_;
};

// Whether cuesift reads the pictures of a codec: PGS and VobSub.
bool picture_codec(const std::string& codec_id);

}  // namespace matroska
