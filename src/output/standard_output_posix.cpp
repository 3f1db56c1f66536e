#include "output/standard_output.hpp"

#include <unistd.h>

#include <cerrno>

namespace cuesift {

standard_output_kind kind_of_standard_output() {
    const bool terminal = ::isatty(STDOUT_FILENO) == 1;
    return {.terminal = terminal, .colors = terminal};
}

// One write call normally; more only when the system takes part of the bytes.
std::error_code write_standard_output(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return std::error_code(errno, std::system_category());
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return {};
}

std::error_code write_terminal_line(std::string_view line) {
    return write_standard_output(line.data(), line.size());
}

}  // namespace cuesift
