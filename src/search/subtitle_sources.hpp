#pragma once

#include <memory>

#include "source/subtitle_source.hpp"

namespace cuesift {

// The source of a file's subtitles, of the first kind that claims the file by its first bytes.
// Throws std::runtime_error when no kind does, or when the file is found broken on opening.
std::unique_ptr<subtitle_source> open_subtitle_source(const source_input& input,
                                                      const source_options& options);

}  // namespace cuesift
