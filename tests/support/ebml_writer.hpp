#pragma once

// A tiny EBML writer so each test spells out the bytes it reads:
//   element_of(cluster_id, uint_element(timestamp_id, 1000), element_of(simple_block_id, raw({...})))
// (element_of, not element: the reader's record is matroska::element.)

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "file/byte_span.hpp"
#include "support/byte_writer.hpp"

namespace ebml_writer {

using byte_writer::append_all;
using byte_writer::bytes;
using byte_writer::cat;

// Literal bytes, written as ints so 0xFF needs no cast.
inline bytes raw(std::initializer_list<int> values) {
    bytes out;
    for (const int value : values) out.push_back(static_cast<std::uint8_t>(value));
    return out;
}

// n copies of one byte.
inline bytes repeat(std::uint8_t value, std::size_t n) { return bytes(n, value); }

// An id as stored (marker kept): its 1 to 4 significant bytes.
inline bytes id_bytes(std::uint32_t id) {
    bytes out;
    bool started = false;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto byte = static_cast<std::uint8_t>(id >> shift);
        if (byte != 0 || started || shift == 0) {
            out.push_back(byte);
            started = true;
        }
    }
    return out;
}

// A size field of a chosen width (1 to 8 bytes): the marker bit at 7 * width, then the value.
inline bytes size_bytes(std::uint64_t value, unsigned width) {
    const std::uint64_t coded = value | (std::uint64_t{1} << (7 * width));
    bytes out;
    for (int i = static_cast<int>(width) - 1; i >= 0; --i) {
        out.push_back(static_cast<std::uint8_t>(coded >> (8 * i)));
    }
    return out;
}

// The reserved unknown size: every value bit set.
inline bytes unknown_size(unsigned width) {
    return size_bytes((std::uint64_t{1} << (7 * width)) - 1, width);
}

// The narrowest width that holds the value without being the unknown-size pattern.
inline unsigned minimal_width(std::uint64_t value) {
    unsigned width = 1;
    while (width < 8 && value >= (std::uint64_t{1} << (7 * width)) - 1) ++width;
    return width;
}

// An element whose size field is written in a chosen width.
template <class... Parts>
bytes element_sized(std::uint32_t id, unsigned width, const Parts&... children) {
    const bytes data = cat(children...);
    return cat(id_bytes(id), size_bytes(data.size(), width), data);
}

// An element with the narrowest size field.
template <class... Parts>
bytes element_of(std::uint32_t id, const Parts&... children) {
    const bytes data = cat(children...);
    return cat(id_bytes(id), size_bytes(data.size(), minimal_width(data.size())), data);
}

// An element of unknown size, the size field in a chosen width.
template <class... Parts>
bytes element_unknown(std::uint32_t id, unsigned width, const Parts&... children) {
    return cat(id_bytes(id), unknown_size(width), children...);
}

// An element whose size field claims a size other than what follows it.
template <class... Parts>
bytes element_claiming(std::uint32_t id, std::uint64_t claimed, unsigned width,
                       const Parts&... children) {
    return cat(id_bytes(id), size_bytes(claimed, width), children...);
}

// An unsigned-integer element in a chosen number of bytes (0 allowed).
inline bytes uint_element(std::uint32_t id, std::uint64_t value, unsigned value_width) {
    bytes data;
    for (int i = static_cast<int>(value_width) - 1; i >= 0; --i) {
        data.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    return element_of(id, data);
}

// An unsigned-integer element in its fewest bytes (at least one).
inline bytes uint_element(std::uint32_t id, std::uint64_t value) {
    unsigned width = 1;
    while (width < 8 && (value >> (8 * width)) != 0) ++width;
    return uint_element(id, value, width);
}

inline bytes string_element(std::uint32_t id, std::string_view text) {
    return element_of(id, bytes(text.begin(), text.end()));
}

inline cuesift::byte_span span_of(const bytes& data) { return {data.data(), data.size()}; }

}  // namespace ebml_writer
