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

// The body of a box of the file, whose header the walk gave at `offset`, in place.
byte_span body_of(byte_span file, const box_header& header, std::uint64_t offset);

// The moov box's body, read in place: its tables are read a few bytes at a time, and a copy
// would take memory as large as the box claims. None of its pages is asked for: most of a movie's
// box is the video's tables, which neither a search nor a listing reads. Throws
// std::runtime_error when the file has none.
byte_span find_moov(byte_span file, cuesift::piece_reader& reader);

}  // namespace mp4
