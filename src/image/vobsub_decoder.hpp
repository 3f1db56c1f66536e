#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "file/byte_span.hpp"
#include "image/picture_units.hpp"
#include "image/subtitle_image.hpp"
#include "image/vobsub_settings.hpp"

namespace cuesift {

// Turns the SPU packets of one VobSub track, one per Matroska block, into the subtitles they
// show. Damaged packets are skipped or cut and counted, and so are pictures past the track's
// picture_budget; nothing throws on bad data.
class vobsub_decoder {
public:
    // The track's CodecPrivate: the text of its .idx header.
    explicit vobsub_decoder(byte_span codec_private) : settings_(read_vobsub_settings(codec_private)) {}

    // The picture of one packet, shown from time plus its start delay until time plus its stop
    // delay, or when it has none, until the end of the block's duration; nothing when the packet
    // does not say where its picture is.
    std::optional<image_subtitle> decode(byte_span packet, std::chrono::nanoseconds time,
                                         std::optional<std::chrono::nanoseconds> duration);

    const vobsub_settings& settings() const noexcept { return settings_; }
    // Packets passed over or cut as damaged so far.
    std::uint64_t damaged() const noexcept { return damaged_; }

private:
    vobsub_settings settings_;
    picture_budget budget_;
    std::uint64_t damaged_ = 0;
};

}  // namespace cuesift
