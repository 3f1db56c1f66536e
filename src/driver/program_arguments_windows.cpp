#include "driver/program_arguments.hpp"

#include <windows.h>
#include <shellapi.h>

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

}  // namespace cuesift
