#include "output/standard_output.hpp"

#include <windows.h>

#include <string>

#include "text/utf16_text.hpp"

namespace cuesift {
namespace {

// Console writes go in pieces of this many UTF-16 units, which every console takes whole.
constexpr std::size_t console_piece = 8 * 1024;

// Asked at every write, as the C runtime does, so that a handle set later with SetStdHandle is used.
HANDLE output_handle() { return ::GetStdHandle(STD_OUTPUT_HANDLE); }

std::error_code last_write_error() {
    const DWORD error = ::GetLastError();
    // A reader that went away before the end wants no more and needs no message: the run ends
    // here, as a POSIX program does on SIGPIPE.
    if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE) ::ExitProcess(2);
    return std::error_code(static_cast<int>(error), std::system_category());
}

}  // namespace

standard_output_kind kind_of_standard_output() {
    DWORD mode = 0;
    // The mode can be read only when standard output is a console, not a file or a pipe.
    const bool console = ::GetConsoleMode(output_handle(), &mode) != 0;
    return {.terminal = console,
            .colors = console && (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0};
}

// One write call normally; more only when the system takes part of the bytes.
std::error_code write_standard_output(const char* data, std::size_t size) {
    while (size > 0) {
        const auto piece = static_cast<DWORD>(size < MAXDWORD ? size : MAXDWORD);
        DWORD written = 0;
        if (!::WriteFile(output_handle(), data, piece, &written, nullptr)) return last_write_error();
        data += written;
        size -= written;
    }
    return {};
}

// The console shows UTF-16: the line's UTF-8 is converted, so that every character displays
// whatever the console's code page.
std::error_code write_terminal_line(std::string_view line) {
    const std::wstring wide = utf16_of_utf8(line);
    const wchar_t* data = wide.data();
    std::size_t size = wide.size();
    while (size > 0) {
        std::size_t piece = size < console_piece ? size : console_piece;
        // A surrogate pair stays within one write.
        if (piece < size && IS_HIGH_SURROGATE(data[piece - 1])) --piece;
        DWORD written = 0;
        if (!::WriteConsoleW(output_handle(), data, static_cast<DWORD>(piece), &written, nullptr)) {
            return last_write_error();
        }
        data += written;
        size -= written;
    }
    return {};
}

}  // namespace cuesift
