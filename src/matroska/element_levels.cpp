/*
 * Decides which ids a BlockGroup may hold and scans raw bytes for the next plausible top-level
 * element.
 */
#include "matroska/element_levels.hpp"

#include "matroska/ebml.hpp"

namespace matroska {

bool is_block_group_child_id(element_id id) noexcept {
    switch (id) {
        case block_id:
        case block_virtual_id:
        case block_additions_id:
        case block_duration_id:
        case reference_priority_id:
        case reference_block_id:
        case reference_virtual_id:
        case codec_state_id:
        case discard_padding_id:
        case slices_id:
        case reference_frame_id:
        case void_id:
        case crc_32_id: return true;
        default: return false;
    }
}

bool starts_top_level_element(byte_span rest) noexcept {
    const auto header = read_element_header(rest);
    if (!header || !is_top_level_id(header->id)) return false;
    // The subtraction cannot wrap, because the header was read from within rest. Comparing this
    // way also avoids adding a huge declared size to the header length.
    return header->unknown_size || header->declared_size <= rest.size() - header->header_length;
}

std::uint64_t next_top_level_element(byte_span data, std::uint64_t from) noexcept {
    std::uint64_t offset = from;
    // The mask test comes first to spare most offsets a header parse. A start past the end skips
    // the loop and yields data.size().
    while (offset < data.size() &&
           ((data[offset] & 0xF0) != 0x10 || !starts_top_level_element(data.drop(offset)))) {
        ++offset;
    }
    return offset < data.size() ? offset : data.size();
}

}  // namespace matroska
