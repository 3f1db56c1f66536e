#pragma once

#include <string>

namespace cuesift {

// Each LF of `text`, with a CR just before it and a space just before that when they are there,
// replaced by one space, left to right, in place: a cue's lines read as one.
void spaces_for_line_breaks(std::string& text) noexcept;

}  // namespace cuesift
