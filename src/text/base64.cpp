/*
 * Encodes bytes as padded base64, three bytes to four characters, with one or two leftover bytes
 * handled after the loop.
 */
#include "text/base64.hpp"

#include <cstdint>

namespace cuesift {

std::string base64(std::string_view bytes) {
    static constexpr char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // The exact final length, rounded up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8
    // characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The casts keep bytes from 0x80 on from being sign-extended over their neighbours' bits.
        const std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16 |
                                    static_cast<std::uint8_t>(bytes[i + 1]) << 8 |
                                    static_cast<std::uint8_t>(bytes[i + 2]);
        out += alphabet[group >> 18];
        out += alphabet[group >> 12 & 0x3F];
        out += alphabet[group >> 6 & 0x3F];
        out += alphabet[group & 0x3F];
    }
    const std::size_t left = bytes.size() - i;
    if (left == 0) return out;
    std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16;
    if (left == 2) group |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
    out += alphabet[group >> 18];
    out += alphabet[group >> 12 & 0x3F];
    // One leftover byte 0x4D gives "TQ==".
    out += left == 2 ? alphabet[group >> 6 & 0x3F] : '=';
    out += '=';
    return out;
}

}  // namespace cuesift
