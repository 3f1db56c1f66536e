/*
 * Recognizes the UTF-8 and UTF-16 marks by their leading bytes and tells their length, so that a
 * caller can step over them. A text shorter than a mark does not match it.
 */
#include "subtitle_file/byte_order_mark.hpp"

namespace subtitle_file {

byte_order_mark byte_order_mark_of(std::string_view bytes) noexcept {
    if (bytes.starts_with("\xEF\xBB\xBF")) return byte_order_mark::utf8;
    if (bytes.starts_with("\xFF\xFE")) return byte_order_mark::utf16_le;
    if (bytes.starts_with("\xFE\xFF")) return byte_order_mark::utf16_be;
    return byte_order_mark::none;
}

std::size_t mark_size(byte_order_mark mark) noexcept {
    switch (mark) {
        case byte_order_mark::none: return 0;
        case byte_order_mark::utf8: return 3;
        case byte_order_mark::utf16_le:
        case byte_order_mark::utf16_be: return 2;
    }
    return 0;
}

}  // namespace subtitle_file
