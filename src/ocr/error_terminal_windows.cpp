/*
 * Does both through the C runtime's stderr stream, flushing after each text so that none waits in
 * a buffer.
 */
#include "ocr/error_terminal.hpp"

#include <io.h>
#include <stdio.h>

namespace cuesift {

bool error_is_terminal() {
    static const bool terminal = _isatty(_fileno(stderr)) != 0;
    return terminal;
}

void write_error(std::string_view text) {
    fwrite(text.data(), 1, text.size(), stderr);
    fflush(stderr);
}

}  // namespace cuesift
