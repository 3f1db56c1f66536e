#pragma once

#include <cstdint>

#include "file/piece_reader.hpp"
#include "mp4/box.hpp"

namespace mp4 {

// The boxes at the top of a file, one header read at a time through the piece reader, so that
// the walk touches no byte of the media between them.
class top_level_boxes {
public:
    top_level_boxes(byte_span file, cuesift::piece_reader& reader) noexcept
        : file_(file), reader_(reader) {}

    // The next box's header and where the box begins. Throws std::runtime_error for a box that
    // runs past the end of the file.
    bool next(box_header& header, std::uint64_t& offset);

private:
    byte_span file_;
    cuesift::piece_reader& reader_;
    std::uint64_t next_ = 0;
};

}  // namespace mp4
