/*
 * Tells a subtitle format from the start of a file. The byte-order mark comes first: UTF-16 is
 * reduced to ASCII, other text only loses its mark, and both then take the same tests. Those try
 * WebVTT, then SRT, then ASS, on one line reader that only moves forward.
 */
#include "subtitle_file/subtitle_probe.hpp"

#include <string>

#include "subtitle_file/byte_order_mark.hpp"
#include "subtitle_file/srt_parser.hpp"
#include "subtitle_file/text_lines.hpp"

namespace subtitle_file {
namespace {

// The ASCII characters of UTF-16 text, enough to read a signature; anything else becomes NUL,
// which no signature holds.
std::string ascii_of_utf16(std::string_view bytes, bool big_endian) {
    std::string ascii;
    ascii.reserve(bytes.size() / 2);
    // An odd byte at the end, half a character cut off, is left out.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto high = static_cast<unsigned char>(bytes[big_endian ? i : i + 1]);
        const auto low = static_cast<unsigned char>(bytes[big_endian ? i + 1 : i]);
        // In little-endian text the bytes 5B 00 give '[', while 5B 01 gives NUL.
        ascii.push_back(high == 0 && low < 0x80 ? static_cast<char>(low) : '\0');
    }
    return ascii;
}

bool is_ass_section(std::string_view line) noexcept {
    for (const std::string_view section : {"[Script Info]", "[Events]", "[V4+ Styles]", "[V4 Styles]"}) {
        // Equal sizes make the prefix test a match of the whole line, whatever its case.
        if (line.size() == section.size() && starts_with_ignoring_case(line, section)) return true;
    }
    return false;
}

std::optional<subtitle_format> probe_text(std::string_view text) {
    text_lines lines(text);
    std::string_view line;
    while (lines.next(line) && trimmed(line).empty()) {
    }
    line = trimmed(line);
    // The size test also guards `line[6]`; "WEBVTTX" is refused.
    if (line.starts_with("WEBVTT") && (line.size() == 6 || line[6] == ' ' || line[6] == '\t')) {
        return subtitle_format::webvtt;
    }
    if (read_srt_timing(line)) return subtitle_format::srt;
    const bool number = !line.empty() && line.find_first_not_of("0123456789") == std::string_view::npos;
    // This uses up the line after the number, but `line` still holds the digits, so the ASS tests
    // below fail and the answer is empty.
    if (std::string_view next; number && lines.next(next) && read_srt_timing(trimmed(next))) {
        return subtitle_format::srt;
    }
    while (line.starts_with(';') && lines.next(line)) line = trimmed(line);
    if (is_ass_section(line)) return subtitle_format::ass;
    return std::nullopt;
}

}  // namespace

std::optional<subtitle_format> probe_subtitle_format(std::string_view first_bytes) {
    switch (const byte_order_mark mark = byte_order_mark_of(first_bytes)) {
        case byte_order_mark::utf16_le:
        case byte_order_mark::utf16_be:
            return probe_text(ascii_of_utf16(first_bytes.substr(mark_size(mark)),
                                             mark == byte_order_mark::utf16_be));
        default: return probe_text(first_bytes.substr(mark_size(mark)));
    }
}

}  // namespace subtitle_file
