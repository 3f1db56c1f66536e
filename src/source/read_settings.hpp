#pragma once

#include <string>

#include "source/subtitle_source.hpp"

namespace cuesift {

// The program as the subtitles it gives depend on: its version and the revision of its text rules
// (how stored subtitles become the text searched).
std::string program_text();

// The options that decide which subtitles a source gives, as text: alike for two runs exactly
// when their sources give the same subtitles of the same file.
std::string read_settings_text(const source_options& options);

}  // namespace cuesift
