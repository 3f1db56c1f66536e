/*
 * Settles a file's encoding in a fixed order: byte-order mark, valid UTF-8, the encoding the user
 * named, then detection. Text that needs no conversion is returned as a view of the input, so the
 * input must outlive the result.
 */
#include "subtitle_file/subtitle_text.hpp"

#include "subtitle_file/byte_order_mark.hpp"
#include "subtitle_file/encoding_detection.hpp"
#include "subtitle_file/text_conversion.hpp"
#include "subtitle_file/text_lines.hpp"
#include "text/utf16_bytes.hpp"
#include "text/utf8.hpp"

namespace subtitle_file {
namespace {

// Names under which uchardet reports text that needs no conversion.
bool is_utf8_already(std::string_view encoding) noexcept {
    // The size test rules out longer names that merely begin this way; an empty name means
    // detection could not tell.
    return encoding.empty() || (encoding.size() == 5 && starts_with_ignoring_case(encoding, "UTF-8")) ||
           (encoding.size() == 5 && starts_with_ignoring_case(encoding, "ASCII"));
}

}  // namespace

std::string_view utf8_subtitle_text(std::string_view bytes, std::string_view named_encoding,
                                    std::string& storage) {
    // Views into `storage` from an earlier call end here.
    storage.clear();
    const byte_order_mark mark = byte_order_mark_of(bytes);
    const std::string_view text = bytes.substr(mark_size(mark));
    switch (mark) {
        case byte_order_mark::utf8: return text;
        case byte_order_mark::utf16_le:
        case byte_order_mark::utf16_be:
            cuesift::append_utf8_of_utf16(text, mark == byte_order_mark::utf16_be, storage);
            return storage;
        case byte_order_mark::none: break;
    }
    // Valid UTF-8 wins over a named encoding: a plain ASCII file is returned as it is even when
    // the user names another.
    if (cuesift::is_valid_utf8(text)) return text;
    const std::string encoding = named_encoding.empty() ? detected_encoding(text) : std::string(named_encoding);
    if (is_utf8_already(encoding)) return text;
    append_converted_to_utf8(text, encoding, storage);
    return storage;
}

}  // namespace subtitle_file
