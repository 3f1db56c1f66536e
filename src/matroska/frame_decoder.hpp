#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "file/byte_span.hpp"
#include "matroska/document_records.hpp"
#include "matroska/zlib_inflater.hpp"

namespace matroska {

using cuesift::byte_span;

// One step of undoing a track's content encodings.
struct decoding_step {
    bool inflate = false;                 // zlib; otherwise header stripping
    std::vector<std::uint8_t> header{};  // header stripping: the bytes put back in front
};

// How a track's stored frames become the bytes its codec reads: the steps in the order they are
// undone, the highest ContentEncodingOrder first. Empty: frames are read as stored.
using track_decoding = std::vector<decoding_step>;

// The decoding of these encodings; nothing when one of them cannot be undone: encryption, bzlib,
// lzo1x or an unknown compression, or a scope other than every frame.
std::optional<track_decoding> decoding_for(const std::vector<content_encoding>& encodings);

// Decodes frames of any number of tracks in one set of buffers, kept from frame to frame: memory
// stays that of the largest frame, and only a frame larger than all before allocates.
class frame_decoder {
public:
    // The decoded frame: the stored bytes themselves when there is nothing to undo, otherwise a
    // view into the decoder valid until its next call. Throws std::runtime_error
    // "Failed to decompress subtitle frame: ..." (see zlib_inflater).
    byte_span decode(const track_decoding& decoding, byte_span stored);

private:
    zlib_inflater inflater_;
    // Each step writes into the buffer the step before did not write into.
    std::array<std::vector<std::uint8_t>, 2> buffers_;
};

}  // namespace matroska
