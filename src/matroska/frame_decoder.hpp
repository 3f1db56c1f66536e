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

// What all subtitle frames of one file may decode to, every step of every frame counted: this
// much, and decoded_per_stored_byte more for each byte of the frames decoded. Real text shrinks
// by a few times at most, so a real track stays far within it whatever its size, while a file of
// stacked compressions (hundreds of thousands of bytes out for each byte in) is stopped soon.
inline constexpr std::uint64_t decoded_bytes_floor = std::uint64_t{64} << 20;
inline constexpr std::uint64_t decoded_per_stored_byte = 32;

// The most header stripping may put back in front of a subtitle frame: real muxers strip a few
// bytes, and every frame pays for the header again.
inline constexpr std::uint64_t restored_header_limit = std::uint64_t{4} << 10;

// One step of undoing a track's content encodings.
struct decoding_step {
    bool inflate = false;                 // zlib; otherwise header stripping
    std::vector<std::uint8_t> header{};  // header stripping: the bytes put back in front
};

// How a track's stored frames become the bytes its codec reads: the steps in the order they are
// undone, the highest ContentEncodingOrder first. Header strippings undone one after the other
// are one step, and an empty header none, so that each step but the first has bytes to work on.
// Empty: frames are read as stored.
using track_decoding = std::vector<decoding_step>;

// The decoding of these encodings; nothing when one of them cannot be undone: encryption, bzlib,
// lzo1x or an unknown compression, a scope other than every frame, or a header to put back longer
// than restored_header_limit.
std::optional<track_decoding> decoding_for(const std::vector<content_encoding>& encodings);

// Decodes frames of any number of tracks in one set of buffers, kept from frame to frame: memory
// stays that of the largest frame, and only a frame larger than all before allocates. One decoder
// serves one file, and keeps to its budget of decoded bytes, starting from `floor`.
class frame_decoder {
public:
    explicit frame_decoder(std::uint64_t floor = decoded_bytes_floor)
        : budget_left_(floor), floor_(floor) {}

    // The decoded frame: the stored bytes themselves when there is nothing to undo, otherwise a
    // view into the decoder valid until its next call. Throws std::runtime_error
    // "Failed to decompress subtitle frame: ..." (see zlib_inflater), also when the frame would
    // pass inflated_frame_limit or, with the frames decoded before, the budget.
    byte_span decode(const track_decoding& decoding, byte_span stored);

private:
    std::uint64_t budget_left_;
    std::uint64_t floor_;
    zlib_inflater inflater_;
    // Each step writes into the buffer the step before did not write into.
    std::array<std::vector<std::uint8_t>, 2> buffers_;
};

}  // namespace matroska
