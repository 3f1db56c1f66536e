/*
 * Reads a text header line by line into settings that start at their defaults. The key before a
 * line's first colon selects read_size, read_colours or read_custom, and these store nothing until
 * their checks have passed, so a rejected line leaves the settings as they were. Where a key comes
 * twice, the later accepted line wins.
 */
#include "image/vobsub_settings.hpp"

#include <charconv>
#include <string_view>

namespace cuesift {

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The luma of a colour written as RRGGBB (Rec. 601 weights, as DVD players use).
bool read_luma(std::string_view text, std::uint8_t& luma) {
    text = trimmed(text);
    std::uint32_t rgb = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rgb, 16);
    // from_chars stops at the first character that is not a hex digit, so the end is compared to
    // refuse trailing text.
    if (error != std::errc{} || end != text.data() + text.size() || rgb > 0xFFFFFF) return false;
    const std::uint32_t r = rgb >> 16, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    // The weights add up to 1000 and the 500 rounds to nearest: FF0000 gives (76245 + 500) / 1000
    // = 76, and white stays at 255.
    luma = static_cast<std::uint8_t>((299 * r + 587 * g + 114 * b + 500) / 1000);
    return true;
}

// Up to out.size() comma-separated colours; false when one cannot be read.
template <std::size_t N>
bool read_colours(std::string_view text, std::array<std::uint8_t, N>& out) {
    std::array<std::uint8_t, N> read{};
    for (std::size_t i = 0; i < N; ++i) {
        const auto comma = text.find(',');
        if (!read_luma(text.substr(0, comma), read[i])) return false;
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    // A list shorter than N leaves the remaining entries at 0; colours after the first N are
    // ignored.
    out = read;
    return true;
}

void read_size(std::string_view text, vobsub_settings& settings) {
    text = trimmed(text);
    std::uint32_t width = 0, height = 0;
    const auto x = text.find('x');
    if (x == std::string_view::npos) return;
    const auto w = std::from_chars(text.data(), text.data() + x, width);
    const auto h = std::from_chars(text.data() + x + 1, text.data() + text.size(), height);
    // Both numbers are stored or neither; a zero would leave decode() no visible area for any
    // picture.
    if (w.ec != std::errc{} || h.ec != std::errc{} || width == 0 || height == 0) return;
    settings.width = width;
    settings.height = height;
}

// "ON, tridx: 1000, colors: 000000, ffffff, 808080, 404040"
void read_custom(std::string_view text, vobsub_settings& settings) {
    text = trimmed(text);
    if (text.substr(0, 2) != "ON") return;
    const auto tridx = text.find("tridx:");
    const auto colors = text.find("colors:");
    if (tridx == std::string_view::npos || colors == std::string_view::npos) return;
    // Five characters allow for a space before the four digits: " 1000" trims to "1000", which
    // makes only the background transparent.
    const std::string_view digits = trimmed(text.substr(tridx + 6, 5)).substr(0, 4);
    if (digits.size() != 4) return;
    std::array<std::uint8_t, 4> luma{};
    if (!read_colours(text.substr(colors + 7), luma)) return;
    settings.custom = true;
    settings.custom_luma = luma;
    for (std::size_t i = 0; i < 4; ++i) settings.custom_transparent[i] = digits[i] == '1';
}

}  // namespace

vobsub_settings read_vobsub_settings(byte_span codec_private) {
    vobsub_settings settings;
    std::string_view text = codec_private.chars();
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A last line without a line feed empties the text, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Only the first colon splits the line, as the value of "custom colors" holds colons of
        // its own.
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view key = trimmed(line.substr(0, colon));
        const std::string_view value = line.substr(colon + 1);
        if (key == "size") {
            read_size(value, settings);
        } else if (key == "palette") {
            read_colours(value, settings.palette);
        } else if (key == "custom colors") {
            read_custom(value, settings);
        }
    }
    return settings;
}

}  // namespace cuesift
