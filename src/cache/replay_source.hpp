#pragma once

#include <memory>
#include <string>

#include "source/subtitle_source.hpp"

namespace cuesift {

// The subtitles kept of a file as kept_subtitles_writer wrote them, given again in the order they
// were first given, with their times and no damage: only a file read without any is kept. Null
// when the bytes are not whole kept subtitles.
std::unique_ptr<subtitle_source> replay_source(std::string bytes);

}  // namespace cuesift
