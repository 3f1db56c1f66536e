#include "extract/ass_override_blocks.hpp"

namespace cuesift {
namespace {

constexpr std::size_t none = std::string_view::npos;

// Appends `line` (no CR or LF in it) without its blocks. Blocks are taken left to right, each
// search starting after the previous block, so every byte is looked at a bounded number of times.
void append_line_without_blocks(std::string_view line, std::string& out) {
    // A drawing always runs to the line's last p0}, wherever its p1 stands.
    const std::size_t last_drawing_close = line.rfind("p0}");
    std::size_t kept_from = 0;
    while (true) {
        const std::size_t open = line.find('{', kept_from);
        if (open == none) break;
        const std::size_t close = line.find('}', open + 1);
        // No `}` after this `{` means none after any later `{` either.
        if (close == none) break;
        // The first p1 inside the block is the only one that can start a drawing: a later p1
        // is further from every p0}.
        const std::size_t p1 = line.substr(0, close).find("p1", open + 1);
        const bool drawing = p1 != none && last_drawing_close != none && p1 + 2 <= last_drawing_close;
        out.append(line.substr(kept_from, open - kept_from));
        kept_from = drawing ? last_drawing_close + 3 : close + 1;
    }
    out.append(line.substr(kept_from));
}

}  // namespace

void append_without_override_blocks(std::string_view text, std::string& out) {
    out.reserve(out.size() + text.size());
    std::size_t line_start = 0;
    while (true) {
        const std::size_t line_end = text.find_first_of("\r\n", line_start);
        append_line_without_blocks(text.substr(line_start, line_end - line_start), out);
        if (line_end == none) break;
        out.push_back(text[line_end]);
        line_start = line_end + 1;
    }
}

}  // namespace cuesift
