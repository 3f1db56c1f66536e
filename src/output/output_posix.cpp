/*
 * Writes lines with the POSIX write call, directly on a terminal and through a shared buffer
 * otherwise. Both ways end in write_all, whose failure is stored in the state and thrown, then
 * thrown again by every later write. What remains in the buffer goes out only with finish_output.
 */
#include "output/output.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace cuesift {
namespace {

constexpr std::size_t buffer_capacity = 64 * 1024;

struct output_state {
    bool terminal = ::isatty(STDOUT_FILENO) == 1;
    std::error_code failure;
    std::size_t used = 0;
    std::array<char, buffer_capacity> buffer;
};

output_state& state() {
    static output_state s;
    return s;
}

[[noreturn]] void fail(output_state& s, int error) {
    s.failure = std::error_code(error, std::system_category());
    s.used = 0;
    throw output_error(s.failure);
}

// One write call normally; more only when the system takes part of the bytes.
void write_all(output_state& s, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, size);
        if (written < 0) {
            // Interrupted before any byte was taken, so the same bytes are tried again.
            if (errno == EINTR) continue;
            fail(s, errno);
        }
        // If 60 of 100 bytes were taken, the next round sends the remaining 40.
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void flush_buffer(output_state& s) {
    const std::size_t used = s.used;
    s.used = 0;
    write_all(s, s.buffer.data(), used);
}

}  // namespace

bool output_shows_colors() { return state().terminal; }

void write_output(std::string_view line) {
    output_state& s = state();
    if (s.failure) throw output_error(s.failure);
    if (s.terminal) {
        write_all(s, line.data(), line.size());
        return;
    }
    if (line.size() > s.buffer.size() - s.used) flush_buffer(s);
    // Such a line never fits, and the flush above has already sent the earlier lines, so order is
    // kept.
    if (line.size() > s.buffer.size()) {
        write_all(s, line.data(), line.size());
        return;
    }
    std::memcpy(s.buffer.data() + s.used, line.data(), line.size());
    s.used += line.size();
}

void finish_output() {
    output_state& s = state();
    if (s.failure) throw output_error(s.failure);
    flush_buffer(s);
}

}  // namespace cuesift
