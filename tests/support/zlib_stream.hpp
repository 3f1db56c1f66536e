#pragma once

// zlib streams for tests of compressed tracks, made with the library the reader inflates with.

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace ebml_writer {

inline std::vector<std::uint8_t> zlib_stream(std::string_view text) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::vector<std::uint8_t> out(size);
    if (compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("compress2 failed");
    }
    out.resize(size);
    return out;
}

// A small stream that inflates to `count` zero bytes, deflated a piece at a time with run-length
// matching, which is quick on zeros.
inline std::vector<std::uint8_t> zlib_stream_of_zeros(std::uint64_t count) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    std::vector<std::uint8_t> zeros(1 << 16), piece(1 << 16), out;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        const auto n = static_cast<uInt>(std::min<std::uint64_t>(count, zeros.size()));
        count -= n;
        z.next_in = zeros.data();
        z.avail_in = n;
        do {
            z.next_out = piece.data();
            z.avail_out = static_cast<uInt>(piece.size());
            status = deflate(&z, count == 0 ? Z_FINISH : Z_NO_FLUSH);
            out.insert(out.end(), piece.data(), piece.data() + (piece.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return out;
}

}  // namespace ebml_writer
