#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "file/byte_span.hpp"

namespace mp4 {

using cuesift::byte_span;

// How a message names a box type: its four characters when they are printable, else hex.
std::string type_name(std::uint32_t type);

// Big-endian fields read in order from the body of one box; a read past its end throws.
class field_reader {
public:
    field_reader(byte_span bytes, std::uint32_t box_type) noexcept
        : bytes_(bytes), box_type_(box_type) {}

    // In the header, as the sample tables read a few of them for every sample.
    std::uint8_t u8() { return static_cast<std::uint8_t>(take(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(take(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(take(4)); }
    std::uint64_t u64() { return take(8); }
    void skip(std::uint64_t count);
    // A full box's version, its flags read with it.
    std::uint8_t version_and_flags(std::uint32_t& flags);
    // Whether `count` entries of `entry_size` bytes are left, without overflow.
    bool holds(std::uint64_t count, std::uint64_t entry_size) const noexcept;
    std::uint64_t left() const noexcept { return bytes_.size() - at_; }
    byte_span rest() const noexcept { return bytes_.drop(at_); }

private:
    std::uint64_t take(unsigned count) {
        if (left() < count) too_short();
        std::uint64_t value = 0;
        for (unsigned i = 0; i < count; ++i) value = value << 8 | bytes_[at_ + i];
        at_ += count;
        return value;
    }
    [[noreturn]] void too_short() const;

    byte_span bytes_;
    std::uint64_t at_ = 0;
    std::uint32_t box_type_;
};

// A box's header: its type, and its header's and its whole size in bytes.
struct box_header {
    std::uint32_t type = 0;
    std::uint64_t header_size = 0;
    std::uint64_t size = 0;
};

// The header at the start of `bytes`, `room` being the bytes left in its parent from there (which
// may be more than `bytes` holds). Size 0 runs to the end of the parent; size 1 is followed by a
// 64-bit size. Nothing when fewer bytes are left than a header takes; throws when the size is
// smaller than the header or runs past the parent, whose name `parent` is for the message.
std::optional<box_header> read_box_header(byte_span bytes, std::uint64_t room, const char* parent);

// One box inside its parent.
struct box {
    std::uint32_t type = 0;
    byte_span body;
};

// The boxes that follow one another in a parent's body. Bytes too few for a header at its end are
// passed over, as muxers leave such padding.
class child_boxes {
public:
    explicit child_boxes(byte_span parent) noexcept : rest_(parent) {}
    bool next(box& out);

private:
    byte_span rest_;
};

// The body of the first child of `type`; nothing when there is none.
std::optional<byte_span> find_child(byte_span parent, std::uint32_t type);

}  // namespace mp4
