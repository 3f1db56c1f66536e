/*
 * Asks the system whether standard error is a terminal, and writes to its descriptor directly,
 * giving up at the first failure.
 */
#include "ocr/error_terminal.hpp"

#include <unistd.h>

namespace cuesift {

bool error_is_terminal() {
    static const bool terminal = ::isatty(STDERR_FILENO) == 1;
    return terminal;
}

void write_error(std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
        if (written <= 0) return;
        // A write may take part of the text; the loop sends the rest.
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace cuesift
