#pragma once

#include <algorithm>
#include <cstdint>

#include "file/byte_span.hpp"

namespace cuesift {

// Walks the run-length codes of a PGS object line by line, calling run(row, column, length,
// colour) for each run cut to the object's width; lines past its height are not read. True when
// every run fitted its line.
template <class Run>
bool walk_pgs_runs(byte_span data, std::uint32_t width, std::uint32_t height, Run&& run) {
    bool fitted = true;
    std::uint32_t row = 0;
    std::uint64_t column = 0;
    std::uint64_t i = 0;
    const std::uint64_t size = data.size();
    while (row < height && i < size) {
        std::uint32_t length = 1;
        std::uint8_t colour = data[i++];
        if (colour == 0) {
            if (i >= size) break;
            const std::uint8_t flags = data[i++];
            if (flags == 0) {  // end of line
                ++row;
                column = 0;
                continue;
            }
            length = flags & 0x3F;
            if ((flags & 0x40) != 0) {
                if (i >= size) break;
                length = length << 8 | data[i++];
            }
            if ((flags & 0x80) != 0) {
                if (i >= size) break;
                colour = data[i++];
            }
        }
        if (column < width) {
            run(row, static_cast<std::uint32_t>(column),
                static_cast<std::uint32_t>(std::min<std::uint64_t>(length, width - column)), colour);
        }
        column += length;
        if (column > width) fitted = false;
    }
    return fitted;
}

}  // namespace cuesift
