#pragma once

#include <string_view>

namespace cuesift {

// Whether standard error is a terminal, asked once.
bool error_is_terminal();

// Writes bytes to standard error as they are, unbuffered; failures are ignored, as progress is
// only a courtesy.
void write_error(std::string_view text);

}  // namespace cuesift
