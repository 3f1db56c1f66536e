#include "matroska/zlib_inflater.hpp"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace matroska {

namespace {

// zlib counts in unsigned int: larger inputs and outputs are handed over in pieces.
constexpr std::uint64_t most_per_call = std::numeric_limits<uInt>::max();

// The next output buffer size: at least four times the input, which covers typical text, and
// never more than `most_kept`.
std::uint64_t grown_size(std::uint64_t current, std::uint64_t compressed, std::uint64_t most_kept) {
    const std::uint64_t wanted =
        std::max({std::uint64_t{4096}, current * 2, std::min(compressed, most_kept) * 4});
    return std::min(wanted, most_kept);
}

}  // namespace

std::runtime_error decompression_failure(const std::string& reason) {
    return std::runtime_error("Failed to decompress subtitle frame: " + reason);
}

void zlib_inflater::stream_end::operator()(z_stream_s* stream) const noexcept {
    inflateEnd(stream);
    delete stream;
}

std::optional<byte_span> zlib_inflater::inflate(byte_span compressed,
                                                std::vector<std::uint8_t>& buffer,
                                                std::uint64_t most) {
    // One byte past the limit is enough to tell that a frame passes it.
    const std::uint64_t most_kept = std::min(most, inflated_frame_limit) + 1;
    if (!stream_) {
        auto fresh = std::make_unique<z_stream>();  // zero: zlib's default allocator
        if (inflateInit(fresh.get()) != Z_OK) throw decompression_failure("out of memory");
        stream_.reset(fresh.release());
    } else {
        inflateReset(stream_.get());
    }
    z_stream& z = *stream_;
    z.avail_in = 0;

    std::uint64_t consumed = 0;
    std::uint64_t produced = 0;
    while (true) {
        if (z.avail_in == 0) {
            const std::uint64_t piece = std::min(compressed.size() - consumed, most_per_call);
            z.next_in = const_cast<Bytef*>(compressed.drop(consumed).data());
            z.avail_in = static_cast<uInt>(piece);
            consumed += piece;
        }
        if (produced == most_kept) break;
        if (produced == buffer.size()) {
            buffer.resize(grown_size(buffer.size(), compressed.size(), most_kept));
        }
        const std::uint64_t room =
            std::min({buffer.size() - produced, most_kept - produced, most_per_call});
        z.next_out = buffer.data() + produced;
        z.avail_out = static_cast<uInt>(room);
        const int status = ::inflate(&z, Z_NO_FLUSH);
        produced += room - z.avail_out;

        if (status == Z_STREAM_END) break;
        if (status == Z_OK) continue;
        // Input (when any is left) and output room were both given: no progress means no input.
        if (status == Z_BUF_ERROR) throw decompression_failure("zlib stream cut short");
        if (status == Z_NEED_DICT) throw decompression_failure("zlib stream needs a dictionary");
        if (status == Z_MEM_ERROR) throw decompression_failure("out of memory");
        throw decompression_failure(std::string("corrupt zlib stream (") +
                                    (z.msg != nullptr ? z.msg : "invalid data") + ")");
    }
    if (produced == most_kept) return std::nullopt;
    return byte_span{buffer.data(), produced};
}

}  // namespace matroska
