#include "mp4/top_level_boxes.hpp"

namespace mp4 {

bool top_level_boxes::next(box_header& header, std::uint64_t& offset) {
    const byte_span rest = file_.drop(next_);
    // The 64-bit size only when the 32-bit one says so: the bytes after a header are media.
    byte_span head = reader_.read(rest.first(8));
    if (head.size() == 8 && head[0] == 0 && head[1] == 0 && head[2] == 0 && head[3] == 1) {
        head = reader_.read(rest.first(16));
    }
    const std::optional<box_header> read = read_box_header(head, rest.size(), "the end of the file");
    if (!read) return false;
    header = *read;
    offset = next_;
    next_ += header.size;
    return true;
}

}  // namespace mp4
