#include "output/output.hpp"

#include <windows.h>

#include <array>
#include <cstring>
#include <string>
#include <system_error>

#include "text/utf16_text.hpp"

namespace cuesift {
namespace {

constexpr std::size_t buffer_capacity = 64 * 1024;
// Console writes go in pieces of this many UTF-16 units, which every console takes whole.
constexpr std::size_t console_piece = 8 * 1024;

// Asked at every write, as the C runtime does, so that a handle set later with SetStdHandle is used.
HANDLE output_handle() { return ::GetStdHandle(STD_OUTPUT_HANDLE); }

struct output_state {
    DWORD mode = 0;
    // The mode can be read only when standard output is a console, not a file or a pipe.
    bool console = ::GetConsoleMode(output_handle(), &mode) != 0;
    bool colors = console && (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
    std::error_code failure;
    std::size_t used = 0;
    std::array<char, buffer_capacity> buffer;
};

output_state& state() {
    static output_state s;
    return s;
}

[[noreturn]] void fail(output_state& s) {
    const DWORD error = ::GetLastError();
    // A reader that went away before the end wants no more and needs no message: the run ends
    // here, as a POSIX program does on SIGPIPE.
    if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE) ::ExitProcess(2);
    s.failure = std::error_code(static_cast<int>(error), std::system_category());
    s.used = 0;
    throw output_error(s.failure);
}

// One write call normally; more only when the system takes part of the bytes.
void write_all(output_state& s, const char* data, std::size_t size) {
    while (size > 0) {
        const auto piece = static_cast<DWORD>(size < MAXDWORD ? size : MAXDWORD);
        DWORD written = 0;
        if (!::WriteFile(output_handle(), data, piece, &written, nullptr)) fail(s);
        data += written;
        size -= written;
    }
}

// The console shows UTF-16: the line's UTF-8 is converted, so that every character displays
// whatever the console's code page.
void write_console(output_state& s, std::string_view line) {
    const std::wstring wide = utf16_of_utf8(line);
    const wchar_t* data = wide.data();
    std::size_t size = wide.size();
    while (size > 0) {
        std::size_t piece = size < console_piece ? size : console_piece;
        // A surrogate pair stays within one write.
        if (piece < size && IS_HIGH_SURROGATE(data[piece - 1])) --piece;
        DWORD written = 0;
        if (!::WriteConsoleW(output_handle(), data, static_cast<DWORD>(piece), &written, nullptr)) {
            fail(s);
        }
        data += written;
        size -= written;
    }
}

void flush_buffer(output_state& s) {
    const std::size_t used = s.used;
    s.used = 0;
    write_all(s, s.buffer.data(), used);
}

}  // namespace

bool output_shows_colors() { return state().colors; }

void write_output(std::string_view line) {
    output_state& s = state();
    if (s.failure) throw output_error(s.failure);
    if (s.console) {
        write_console(s, line);
        return;
    }
    if (line.size() > s.buffer.size() - s.used) flush_buffer(s);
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
