#pragma once

#include <cstddef>
#include <string_view>
#include <system_error>

namespace cuesift {

// What standard output is, asked once per run.
struct standard_output_kind {
    // A terminal (a console on Windows): lines go out as they come, not through the buffer.
    bool terminal = false;
    // Colour escape sequences show as colours: on any terminal on POSIX, on a console with
    // virtual-terminal processing on Windows.
    bool colors = false;
};

standard_output_kind kind_of_standard_output();

// Writes every byte as it is; the system's error when a write fails.
[[nodiscard]] std::error_code write_standard_output(const char* data, std::size_t size);

// Writes one line to standard output when it is a terminal, in the form the terminal displays;
// the system's error when a write fails.
[[nodiscard]] std::error_code write_terminal_line(std::string_view line);

}  // namespace cuesift
