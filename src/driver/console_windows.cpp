#include "driver/platform.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

#include <cstdio>

#include "text/utf16_text.hpp"

namespace cuesift {

// The narrow argv holds the words in the system's code page, which loses every character outside
// it; the wide command line has them all.
std::vector<std::string> program_arguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* const words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (words == nullptr) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) arguments.push_back(utf8_of_utf16(words[i]));
    ::LocalFree(words);
    return arguments;
}

std::filesystem::path path_of_text(std::string_view text) {
    return std::filesystem::path(utf16_of_utf8(text));
}

std::string text_of_path(const std::filesystem::path& path) { return utf8_of_utf16(path.native()); }

void prepare_console() {
    // The console interprets escape sequences only when told. The mode is set to exactly this
    // pair, not added to, and stays so after the program ends.
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (::GetConsoleMode(output, &mode) && (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0) {
        ::SetConsoleMode(output, ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }
    // Help, version and diagnostics end their lines with a line feed alone, as matches do, also
    // in files and pipes: the runtime's text mode would put a carriage return before it.
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

}  // namespace cuesift
