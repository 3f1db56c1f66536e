#pragma once

#include <memory>

#include "source/subtitle_source.hpp"

namespace cuesift {

// The first kind that claims the file by its first bytes, which are read through the input's
// reader. Throws std::runtime_error when no kind does.
const source_kind& kind_of(const source_input& input);

// The source of a file's subtitles, of its kind. Throws std::runtime_error when no kind claims
// the file, or when the file is found broken on opening.
std::unique_ptr<subtitle_source> open_subtitle_source(const source_input& input,
                                                      const source_options& options);

}  // namespace cuesift
