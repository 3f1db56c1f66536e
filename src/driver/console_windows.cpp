#include "driver/console.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

namespace cuesift {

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
