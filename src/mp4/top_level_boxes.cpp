/*
 * Steps through the file's outermost boxes by header alone, each size leading to the next header,
 * and gives a found box's body as a view into the file.
 */
#include "mp4/top_level_boxes.hpp"

#include <stdexcept>

#include "mp4/box_types.hpp"

namespace mp4 {

bool top_level_boxes::next(box_header& header, std::uint64_t& offset) {
    const byte_span rest = file_.drop(next_);
    // The 64-bit size only when the 32-bit one says so: the bytes after a header are media.
    byte_span head = reader_.read(rest.first(8));
    // A 32-bit size of 1, big-endian, means the real size follows the type as 64 bits, which makes
    // the header 16 bytes long.
    if (head.size() == 8 && head[0] == 0 && head[1] == 0 && head[2] == 0 && head[3] == 1) {
        head = reader_.read(rest.first(16));
    }
    const std::optional<box_header> read = read_box_header(head, rest.size(), "the end of the file");
    if (!read) return false;
    header = *read;
    offset = next_;
    // Moves only after a header was read, so calls past the last box keep returning false.
    next_ += header.size;
    return true;
}

byte_span body_of(byte_span file, const box_header& header, std::uint64_t offset) {
    return file.drop(offset + header.header_size).first(header.size - header.header_size);
}

byte_span find_moov(byte_span file, cuesift::piece_reader& reader) {
    top_level_boxes boxes(file, reader);
    box_header header;
    for (std::uint64_t offset = 0; boxes.next(header, offset);) {
        if (header.type != box_type::moov) continue;
        return body_of(file, header, offset);
    }
    throw std::runtime_error("MP4 file without a 'moov' box");
}

}  // namespace mp4
