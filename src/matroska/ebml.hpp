#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>

#include "file/byte_span.hpp"
#include "matroska/element_ids.hpp"

// EBML reading: free functions over byte_span that never allocate and never read outside their
// span. Reads that consume bytes advance the span, and leave it untouched when they fail.
namespace matroska {

using cuesift::byte_span;

// An element as read: its id (marker kept) and its data, cut to what its parent holds.
struct element {
    std::uint32_t id = void_id;  // the empty element is a Void without data
    byte_span data;
};

namespace detail {

// Bytes of a variable-length integer from its first byte: 1 for 0x80-0xFF ... 9 for 0x00.
constexpr unsigned vint_length(std::uint8_t first) noexcept {
    return static_cast<unsigned>(std::countl_zero(first)) + 1;
}

// Reads a big-endian vint of at most max_length bytes; the marker is the bit at 7 * length.
inline std::optional<std::uint64_t> read_vint_up_to(byte_span& span, unsigned max_length,
                                                    bool clear_marker,
                                                    unsigned* length_read = nullptr) noexcept {
    if (span.empty()) return std::nullopt;
    const unsigned length = vint_length(span[0]);
    if (length > max_length || span.size() < length) return std::nullopt;
    std::uint64_t value = 0;
    for (unsigned i = 0; i < length; ++i) value = (value << 8) | span[i];
    if (clear_marker) value &= ~(std::uint64_t{1} << (7 * length));
    span = span.drop(length);
    if (length_read != nullptr) *length_read = length;
    return value;
}

}  // namespace detail

// Unsigned vint of 1 to 8 bytes; sizes and block track numbers clear the marker, ids keep it.
inline std::optional<std::uint64_t> read_vint(byte_span& span, bool clear_marker) noexcept {
    return detail::read_vint_up_to(span, 8, clear_marker);
}

// Element id of 1 to 4 bytes, marker kept.
inline std::optional<std::uint32_t> read_element_id(byte_span& span) noexcept {
    const auto id = detail::read_vint_up_to(span, 4, false);
    if (!id) return std::nullopt;
    return static_cast<std::uint32_t>(*id);
}

// Signed vint of 1 or 2 bytes, as EBML lacing codes its size differences.
inline std::optional<std::int16_t> read_signed_vint(byte_span& span) noexcept {
    unsigned length = 0;
    const auto raw = detail::read_vint_up_to(span, 2, true, &length);
    if (!raw) return std::nullopt;
    const std::int64_t bias = (std::int64_t{1} << (7 * length - 1)) - 1;
    return static_cast<std::int16_t>(static_cast<std::int64_t>(*raw) - bias);
}

// An element header as stored, before its size is cut to the parent.
struct element_header {
    std::uint32_t id = 0;
    std::uint64_t header_length = 0;  // id plus size field
    std::uint64_t declared_size = 0;
    bool unknown_size = false;  // every value bit of the size field set
};

// Reads the header at the start of the span without consuming anything.
inline std::optional<element_header> read_element_header(byte_span span) noexcept {
    const std::uint64_t start = span.size();
    const auto id = read_element_id(span);
    if (!id) return std::nullopt;
    unsigned size_length = 0;
    const auto size = detail::read_vint_up_to(span, 8, true, &size_length);
    if (!size) return std::nullopt;
    const std::uint64_t all_value_bits = (std::uint64_t{1} << (7 * size_length)) - 1;
    return element_header{*id, start - span.size(), *size, *size == all_value_bits};
}

// The element whose header starts the span, header included, from the header's fields alone (no
// byte of the span is read). A size larger than what is left is cut there; an unknown size, in any
// width, takes all that is left: the element runs to its parent's end.
inline byte_span element_extent(byte_span span, const element_header& header) noexcept {
    const byte_span rest = span.drop(header.header_length);
    const byte_span data = header.unknown_size ? rest : rest.first(header.declared_size);
    return span.first(header.header_length + data.size());
}

// One element, cut as element_extent cuts it; the span advances past its data.
inline std::optional<element> read_element(byte_span& span) noexcept {
    const auto header = read_element_header(span);
    if (!header) return std::nullopt;
    const byte_span whole = element_extent(span, *header);
    span = span.drop(whole.size());
    return element{header->id, whole.drop(header->header_length)};
}

// Big-endian unsigned value; empty data is 0. Longer than 8 bytes: the value modulo 2^64,
// which is right whenever the extra leading bytes are zero padding.
inline std::uint64_t uint_value(const element& e) noexcept {
    std::uint64_t value = 0;
    for (std::uint64_t i = 0; i < e.data.size(); ++i) value = (value << 8) | e.data[i];
    return value;
}

// The data bytes as they are: no terminator searched, no padding removed.
inline std::string string_value(const element& e) {
    return std::string(e.data.chars());
}

inline byte_span binary_value(const element& e) noexcept { return e.data; }

// Forward walk over the children of an element; it ends at the first child that cannot be read.
class child_iterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = element;
    using difference_type = std::ptrdiff_t;
    using pointer = const element*;
    using reference = const element&;

    child_iterator() noexcept = default;
    explicit child_iterator(byte_span data) noexcept : rest_(data) { ++*this; }

    reference operator*() const noexcept { return current_; }
    pointer operator->() const noexcept { return &current_; }
    child_iterator& operator++() noexcept {
        const auto next = read_element(rest_);
        if (next) {
            current_ = *next;
            at_end_ = false;
        } else {
            at_end_ = true;
            rest_ = {};
        }
        return *this;
    }
    child_iterator operator++(int) noexcept {
        child_iterator before = *this;
        ++*this;
        return before;
    }
    friend bool operator==(const child_iterator& a, const child_iterator& b) noexcept {
        if (a.at_end_ || b.at_end_) return a.at_end_ == b.at_end_;
        return a.current_.data.data() == b.current_.data.data() && a.current_.id == b.current_.id;
    }

private:
    byte_span rest_;
    element current_;
    bool at_end_ = true;
};

class child_range {
public:
    explicit child_range(byte_span data) noexcept : data_(data) {}
    child_iterator begin() const noexcept { return child_iterator(data_); }
    child_iterator end() const noexcept { return {}; }

private:
    byte_span data_;
};

inline child_range children(const element& parent) noexcept { return child_range(parent.data); }

// The first child with the given id.
inline std::optional<element> find_child(const element& parent, std::uint32_t id) noexcept {
    for (const element& child : children(parent)) {
        if (child.id == id) return child;
    }
    return std::nullopt;
}

// As find_child, but the empty element when there is none.
inline element find_child_or_empty(const element& parent, std::uint32_t id) noexcept {
    return find_child(parent, id).value_or(element{});
}

}  // namespace matroska
