#pragma once

#include <array>
#include <cstdint>

#include "file/byte_span.hpp"

namespace cuesift {

// What a VobSub track's CodecPrivate (the text of its .idx header) says about its pictures.
struct vobsub_settings {
    std::uint32_t width = 720, height = 480;  // "size:"
    std::array<std::uint8_t, 16> palette{};    // "palette:", as luma
    // "custom colors: ON": the four colours of every picture, in place of the palette, and which
    // of them are transparent ("tridx", first digit the background's).
    bool custom = false;
    std::array<std::uint8_t, 4> custom_luma{};
    std::array<bool, 4> custom_transparent{};
};

// Lines it does not know, or cannot read, leave their defaults.
vobsub_settings read_vobsub_settings(byte_span codec_private);

}  // namespace cuesift
