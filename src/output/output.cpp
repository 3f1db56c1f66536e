/*
 * Gathers output lines in one buffer shared by the whole run, or passes them straight on when
 * standard output is a terminal. The state is made at the first call and also keeps the first
 * failure, which later writes and the finish throw again. The run has to end with finish_output,
 * since nothing else sends a partly filled buffer.
 */
#include "output/output.hpp"

#include <array>
#include <cstring>

#include "output/standard_output.hpp"

namespace cuesift {
namespace {

constexpr std::size_t buffer_capacity = 64 * 1024;

struct output_state {
    standard_output_kind kind = kind_of_standard_output();
    std::error_code failure;
    std::size_t used = 0;
    std::array<char, buffer_capacity> buffer;
};

output_state& state() {
    static output_state s;
    return s;
}

// A failure is kept, so that every later write and the finish report it too.
void throw_if_failed(output_state& s, std::error_code error) {
    if (!error) return;
    s.failure = error;
    s.used = 0;
    throw output_error(error);
}

void flush_buffer(output_state& s) {
    const std::size_t used = s.used;
    s.used = 0;
    throw_if_failed(s, write_standard_output(s.buffer.data(), used));
}

}  // namespace

bool output_shows_colors() { return state().kind.colors; }

bool output_is_terminal() { return state().kind.terminal; }

void write_output(std::string_view line) {
    output_state& s = state();
    if (s.failure) throw output_error(s.failure);
    if (s.kind.terminal) {
        throw_if_failed(s, write_terminal_line(line));
        return;
    }
    // With 65,000 bytes used, 536 are left: a line of 600 sends the buffer out first, then starts
    // the empty one.
    if (line.size() > s.buffer.size() - s.used) flush_buffer(s);
    if (line.size() > s.buffer.size()) {
        throw_if_failed(s, write_standard_output(line.data(), line.size()));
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
