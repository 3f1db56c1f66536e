#include "matroska/frame_decoder.hpp"

#include <algorithm>

namespace matroska {

namespace {

constexpr std::uint64_t scope_every_frame = 1;
constexpr std::uint64_t type_compression = 0;
constexpr std::uint64_t algorithm_zlib = 0;
constexpr std::uint64_t algorithm_header_stripping = 3;

byte_span restore_header(const std::vector<std::uint8_t>& header, byte_span stripped,
                         std::vector<std::uint8_t>& buffer) {
    const std::uint64_t size = header.size() + stripped.size();
    if (buffer.size() < size) buffer.resize(size);
    std::copy(header.begin(), header.end(), buffer.begin());
    std::copy_n(stripped.data(), stripped.size(), buffer.begin() + header.size());
    return {buffer.data(), size};
}

}  // namespace

std::optional<track_decoding> decoding_for(const std::vector<content_encoding>& encodings) {
    std::vector<const content_encoding*> undo_order;
    for (const content_encoding& encoding : encodings) undo_order.push_back(&encoding);
    std::stable_sort(undo_order.begin(), undo_order.end(),
                     [](const content_encoding* a, const content_encoding* b) {
                         return a->order > b->order;
                     });

    track_decoding steps;
    for (const content_encoding* encoding : undo_order) {
        if (encoding->type != type_compression || encoding->encryption_stored ||
            encoding->scope != scope_every_frame) {
            return std::nullopt;
        }
        if (encoding->compression_algorithm == algorithm_zlib) {
            steps.push_back({.inflate = true});
        } else if (encoding->compression_algorithm == algorithm_header_stripping) {
            steps.push_back({.header = encoding->compression_settings});
        } else {
            return std::nullopt;
        }
    }
    return steps;
}

byte_span frame_decoder::decode(const track_decoding& decoding, byte_span stored) {
    byte_span bytes = stored;
    for (std::size_t i = 0; i < decoding.size(); ++i) {
        std::vector<std::uint8_t>& buffer = buffers_[i % 2];
        bytes = decoding[i].inflate ? inflater_.inflate(bytes, buffer)
                                    : restore_header(decoding[i].header, bytes, buffer);
    }
    return bytes;
}

}  // namespace matroska
