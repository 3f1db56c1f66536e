/*
 * Cuts MP4 bytes into boxes and reads the numbers in them. read_box_header checks a box's size
 * against the room left in its parent; child_boxes::next relies on that to slice out the body and
 * step to the next sibling, and find_child repeats the step until a type matches. Sizes that do
 * not fit throw, while too few bytes for a header end the walk quietly.
 */
#include "mp4/box.hpp"

#include <stdexcept>

namespace mp4 {

std::string type_name(std::uint32_t type) {
    std::string name;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((type >> shift) & 0xFF);
        // One unprintable byte turns the whole type to hex, dropping the characters gathered so
        // far.
        if (c < 0x20 || c > 0x7E) {
            constexpr char digits[] = "0123456789abcdef";
            std::string hex = "0x";
            for (int nibble = 28; nibble >= 0; nibble -= 4) hex += digits[(type >> nibble) & 0xF];
            return hex;
        }
        name += c;
    }
    return "'" + name + "'";
}

void field_reader::too_short() const {
    throw std::runtime_error("MP4 box " + type_name(box_type_) + " is too short");
}

void field_reader::skip(std::uint64_t count) {
    // Checked before moving, so at_ never passes the end and left() cannot wrap.
    if (left() < count) too_short();
    at_ += count;
}

std::uint8_t field_reader::version_and_flags(std::uint32_t& flags) {
    const std::uint32_t word = u32();
    // A word of 0x01000005 gives version 1 and flags 5.
    flags = word & 0xFFFFFF;
    return static_cast<std::uint8_t>(word >> 24);
}

bool field_reader::holds(std::uint64_t count, std::uint64_t entry_size) const noexcept {
    // Dividing avoids overflow in count * entry_size; entry_size must not be 0.
    return count <= left() / entry_size;
}

std::optional<box_header> read_box_header(byte_span bytes, std::uint64_t room, const char* parent) {
    if (room < 8 || bytes.size() < 8) return std::nullopt;
    field_reader fields(bytes.first(16), 0);
    box_header header;
    const std::uint32_t size = fields.u32();
    header.type = fields.u32();
    header.header_size = 8;
    if (size == 0) {
        header.size = room;
    } else if (size == 1) {
        if (room < 16 || bytes.size() < 16) return std::nullopt;
        header.size = fields.u64();
        header.header_size = 16;
    } else {
        header.size = size;
    }
    // Without this, a 64-bit size of 0 would keep child_boxes::next on the same box forever.
    if (header.size < header.header_size) {
        throw std::runtime_error("MP4 box " + type_name(header.type) + " is smaller than its header");
    }
    if (header.size > room) {
        throw std::runtime_error("MP4 box " + type_name(header.type) + " runs past " + parent);
    }
    return header;
}

bool child_boxes::next(box& out) {
    const std::optional<box_header> header = read_box_header(rest_, rest_.size(), "its parent");
    if (!header) return false;
    out = {header->type, rest_.first(header->size).drop(header->header_size)};
    rest_ = rest_.drop(header->size);
    return true;
}

std::optional<byte_span> find_child(byte_span parent, std::uint32_t type) {
    child_boxes children(parent);
    for (box child; children.next(child);) {
        if (child.type == type) return child.body;
    }
    return std::nullopt;
}

}  // namespace mp4
