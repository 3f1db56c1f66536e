#pragma once

#include <string_view>
#include <system_error>

namespace cuesift {

// A failed write to standard output. It ends the whole run, not the search of one file: the
// output is incomplete from then on, whichever file comes next.
class output_error : public std::system_error {
public:
    using std::system_error::system_error;
};

// Standard output for matches and totals. A line is handed over whole, line feed included, and
// leaves in one write: at once on a terminal, through a large buffer otherwise, so that a big
// result set costs few system calls.

// Whether standard output shows colour escape sequences as colours (decided once per run): a
// terminal on POSIX, a console with virtual-terminal processing on Windows.
bool output_shows_colors();

// Whether standard output is a terminal (a console on Windows), decided once per run.
bool output_is_terminal();

// Writes one whole line. Throws output_error with the platform's error code when the write fails;
// after a failure every later line fails the same way, since the output is already incomplete.
void write_output(std::string_view line);

// Writes out whatever is buffered. Throws output_error when that write fails or when any
// earlier write failed, so that a lost line never ends the run as a success.
void finish_output();

}  // namespace cuesift
