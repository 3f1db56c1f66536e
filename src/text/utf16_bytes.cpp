/*
 * Turns the raw bytes of UTF-16 text, in either byte order, into UTF-8 appended to the caller's
 * string. A loop builds 16-bit units from byte pairs, joins a high and a low surrogate into one
 * code point, and passes each result to an encoder that writes one to four bytes. Malformed input
 * never stops it: what cannot be decoded goes out as the replacement character.
 */
#include "text/utf16_bytes.hpp"

#include <cstdint>

namespace cuesift {
namespace {

constexpr char32_t replacement = 0xFFFD;

void append_utf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool is_high_surrogate(char32_t unit) noexcept { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char32_t unit) noexcept { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

void append_utf8_of_utf16(std::string_view bytes, bool big_endian, std::string& out) {
    const auto unit_at = [&](std::size_t i) -> char32_t {
        const auto first = static_cast<std::uint8_t>(bytes[i]);
        const auto second = static_cast<std::uint8_t>(bytes[i + 1]);
        return big_endian ? (char32_t{first} << 8 | second) : (char32_t{second} << 8 | first);
    };
    // Three bytes a unit covers the worst whole unit: U+0800 to U+FFFF take three, and a surrogate
    // pair needs only four for its two units.
    out.reserve(out.size() + bytes.size() / 2 * 3);
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t unit = unit_at(i);
        if (is_high_surrogate(unit) && i + 3 < bytes.size() && is_low_surrogate(unit_at(i + 2))) {
            // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step then skips
            // the low unit.
            append_utf8(0x10000 + ((unit - 0xD800) << 10) + (unit_at(i + 2) - 0xDC00), out);
            i += 2;
        } else if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
            // Only this unit is consumed, so a letter after a lone high surrogate is still
            // decoded.
            append_utf8(replacement, out);
        } else {
            append_utf8(unit, out);
        }
    }
    if (i < bytes.size()) append_utf8(replacement, out);
}

}  // namespace cuesift
