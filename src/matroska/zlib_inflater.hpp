#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "file/byte_span.hpp"

struct z_stream_s;

namespace matroska {

using cuesift::byte_span;

// The most one frame may inflate to: past it, the frame is a damaged or hostile file's.
inline constexpr std::uint64_t inflated_frame_limit = std::uint64_t{64} << 20;

// The failure of a frame that cannot be decoded, for the reason given.
std::runtime_error decompression_failure(const std::string& reason);

// One zlib stream state reused frame after frame: after the first frame, inflating allocates
// only when a frame outgrows the output buffer.
class zlib_inflater {
public:
    // Inflates one whole zlib stream into `buffer`, which only ever grows, and returns the inflated
    // bytes at its front; nothing when the stream holds more than `most` bytes, or than
    // inflated_frame_limit, found out without inflating much further. Throws std::runtime_error
    // "Failed to decompress subtitle frame: ..." when the stream is corrupt or cut short.
    std::optional<byte_span> inflate(byte_span compressed, std::vector<std::uint8_t>& buffer,
                                     std::uint64_t most);

private:
    struct stream_end {
        void operator()(z_stream_s* stream) const noexcept;
    };
    // On the heap because zlib's state points back at it; created at the first frame.
    std::unique_ptr<z_stream_s, stream_end> stream_;
};

}  // namespace matroska
