#pragma once

#include <cstddef>
#include <string_view>

namespace subtitle_file {

enum class byte_order_mark { none, utf8, utf16_le, utf16_be };

// The byte-order mark a text begins with.
byte_order_mark byte_order_mark_of(std::string_view bytes) noexcept;

// How many bytes the mark takes.
std::size_t mark_size(byte_order_mark mark) noexcept;

}  // namespace subtitle_file
