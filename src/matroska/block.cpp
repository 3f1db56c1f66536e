#include "matroska/block.hpp"

#include "matroska/ebml.hpp"

namespace matroska {
namespace {

constexpr std::uint8_t invisible_flag = 0x08;
constexpr std::uint8_t discardable_flag = 0x01;
constexpr std::uint8_t lacing_bits = 0x06;
constexpr std::uint8_t xiph_lacing = 0x02;
constexpr std::uint8_t fixed_size_lacing = 0x04;
constexpr std::uint8_t ebml_lacing = 0x06;

// Xiph: each size is the sum of its bytes up to and including the first that is not 255.
bool read_xiph_sizes(byte_span& rest, unsigned count, std::vector<std::uint64_t>& sizes) {
    for (unsigned i = 0; i < count; ++i) {
        std::uint64_t size = 0;  // at most 255 per byte of the block: cannot wrap
        std::uint8_t byte = 0;
        do {
            if (rest.empty()) return false;
            byte = rest[0];
            rest = rest.drop(1);
            size += byte;
        } while (byte == 0xFF);
        sizes.push_back(size);
    }
    return true;
}

// EBML: the first size as a vint, each later one as a signed difference from the one before.
bool read_ebml_sizes(byte_span& rest, unsigned count, std::vector<std::uint64_t>& sizes) {
    if (count == 0) return true;
    const auto first = read_vint(rest, true);
    if (!first) return false;
    std::uint64_t size = *first;  // below 2^56, and 255 differences of at most 8192 cannot wrap
    sizes.push_back(size);
    for (unsigned i = 1; i < count; ++i) {
        const auto difference = read_signed_vint(rest);
        if (!difference) return false;
        if (*difference < 0 && static_cast<std::uint64_t>(-*difference) > size) return false;
        size += static_cast<std::uint64_t>(static_cast<std::int64_t>(*difference));
        sizes.push_back(size);
    }
    return true;
}

// The coded sizes must leave room inside the frame data; each addition is checked so the sum
// cannot wrap.
bool sizes_fit(const std::vector<std::uint64_t>& sizes, std::uint64_t available) {
    std::uint64_t total = 0;
    for (const std::uint64_t size : sizes) {
        if (size > available - total) return false;
        total += size;
    }
    return true;
}

}  // namespace

std::optional<block_layout> read_block(byte_span block, bool simple_block,
                                       std::vector<std::uint64_t>& frame_sizes) {
    frame_sizes.clear();
    block_layout layout;
    const auto track_number = read_vint(block, true);
    if (!track_number || block.size() < 3) return std::nullopt;
    layout.header.track_number = *track_number;
    layout.header.timecode = static_cast<std::int16_t>((block[0] << 8) | block[1]);
    const std::uint8_t flags = block[2];
    block = block.drop(3);
    layout.header.invisible = (flags & invisible_flag) != 0;
    layout.header.discardable = simple_block && (flags & discardable_flag) != 0;

    const std::uint8_t lacing = flags & lacing_bits;
    if (lacing == 0) {
        layout.frame_data = block;
        frame_sizes.push_back(block.size());
        return layout;
    }
    if (block.empty()) return std::nullopt;
    const unsigned coded_sizes = block[0];
    block = block.drop(1);
    const unsigned frame_count = coded_sizes + 1;
    bool complete = true;
    switch (lacing) {
        case xiph_lacing: complete = read_xiph_sizes(block, coded_sizes, frame_sizes); break;
        case ebml_lacing: complete = read_ebml_sizes(block, coded_sizes, frame_sizes); break;
        case fixed_size_lacing: frame_sizes.assign(frame_count, block.size() / frame_count); break;
    }
    if (!complete || !sizes_fit(frame_sizes, block.size())) {
        frame_sizes.clear();
        return std::nullopt;
    }
    if (lacing != fixed_size_lacing) {
        std::uint64_t coded_total = 0;
        for (const std::uint64_t size : frame_sizes) coded_total += size;
        frame_sizes.push_back(block.size() - coded_total);
    }
    layout.frame_data = block;
    return layout;
}

}  // namespace matroska
