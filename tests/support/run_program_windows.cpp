/*
 * Starts a program with its output streams on pipes, reads them to their end and then collects the
 * exit code. The arguments are joined into one quoted command line, because CreateProcessW takes a
 * string and not a list. The parent drops its own write ends right after the start: a pipe reaches
 * its end only when no write handle is left, and the reading loops wait for that end.
 */
#include "support/run_program.hpp"

#include <windows.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "text/utf16_text.hpp"

namespace cuesift::testing {
namespace {

[[noreturn]] void throw_last_error(const std::string& what) {
    throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), what);
}

// One word as the C runtime's command-line parser reads it back: quoted when it holds a space, a
// tab or a quote, or is empty; backslashes doubled only where a quote follows them.
void append_word(std::wstring& line, const std::wstring& word) {
    if (!word.empty() && word.find_first_of(L" \t\"") == std::wstring::npos) {
        line += word;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, the backslashes are doubled and one more escapes the quote itself: a\"b
        // has one backslash there, so three are written before the quote. Before any other
        // character they stay as they are.
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

// A pipe whose write end the child inherits and whose read end stays here.
struct pipe_ends {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
};

pipe_ends make_pipe() {
    // TRUE makes both ends inheritable; the read end is taken back below, so that the child does
    // not hold it.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    pipe_ends ends;
    if (!::CreatePipe(&ends.read, &ends.write, &inherit, 0)) throw_last_error("CreatePipe");
    ::SetHandleInformation(ends.read, HANDLE_FLAG_INHERIT, 0);
    return ends;
}

// Ends when ReadFile fails, as it does once the last write end is closed, and then closes the
// handle it was given.
void read_all(HANDLE from, std::string& into) {
    char buffer[65536];
    DWORD n = 0;
    while (::ReadFile(from, buffer, sizeof buffer, &n, nullptr) && n > 0) into.append(buffer, n);
    ::CloseHandle(from);
}

}  // namespace

program_result run_program(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments,
                           const std::filesystem::path& working_directory,
                           output_target output_to) {
    std::wstring line;
    append_word(line, program.native());
    for (const std::string& argument : arguments) {
        line += L' ';
        append_word(line, utf16_of_utf8(argument));
    }

    const pipe_ends output = make_pipe();
    const pipe_ends error = make_pipe();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;  // standard input closed
    startup.hStdOutput = output_to == output_target::closed ? nullptr : output.write;
    startup.hStdError = error.write;
    PROCESS_INFORMATION process{};
    // The command line goes in as a writable buffer, which CreateProcessW requires. Handle
    // inheritance is on, so that the child receives the pipe ends.
    const bool started = ::CreateProcessW(
        program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
        working_directory.empty() ? nullptr : working_directory.c_str(), &startup, &process);
    // Saved at once, since the CloseHandle calls below may replace the last error.
    const DWORD start_error = ::GetLastError();
    ::CloseHandle(output.write);
    ::CloseHandle(error.write);
    if (output_to == output_target::reader_gone) ::CloseHandle(output.read);
    if (!started) {
        ::CloseHandle(output.read);
        ::CloseHandle(error.read);
        throw std::system_error(static_cast<int>(start_error), std::system_category(),
                                "cannot start " + program.string());
    }
    ::CloseHandle(process.hThread);

    // Both pipes at once, so that a full one never blocks a child still writing the other.
    program_result result;
    std::thread error_reader(read_all, error.read, std::ref(result.standard_error));
    // With the closed target the child never got the write end, so this read ends at once with no
    // text.
    if (output_to != output_target::reader_gone) read_all(output.read, result.standard_output);
    // The thread writes into result, so it must finish before result is returned.
    error_reader.join();

    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hProcess);
    // Codes above the int range turn negative: 0xC0000005 becomes -1073741819. The signal field
    // stays 0.
    result.exit_status = static_cast<int>(status);
    return result;
}

program_result run_on_terminal(const std::filesystem::path&, const std::vector<std::string>&,
                               const std::filesystem::path&) {
    throw std::logic_error("no pseudo-terminal on Windows: scripts/test_windows.sh checks the console");
}

}  // namespace cuesift::testing
