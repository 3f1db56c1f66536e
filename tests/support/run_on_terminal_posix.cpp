/*
 * Forks the program onto a new pseudo-terminal, collects what it writes through the parent's side,
 * then waits for its exit status. Reading comes before waiting, so a program with much output
 * cannot block on a full terminal buffer.
 */
#include "support/run_on_terminal.hpp"

#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace cuesift::testing {

program_result run_on_terminal(const std::filesystem::path& program,
                               const std::vector<std::string>& arguments,
                               const std::filesystem::path& directory) {
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, which must not change until execv.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    termios raw{};
    // Raw mode turns off output processing, so a newline is not turned into a carriage return and
    // newline.
    cfmakeraw(&raw);
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, &raw, nullptr);
    if (child < 0) throw std::system_error(errno, std::generic_category(), "forkpty");
    if (child == 0) {
        // Status 126 tells a failed chdir from a failed execv, which gives 127.
        if (::chdir(directory.c_str()) != 0) ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    program_result result;
    char buffer[4096];
    while (true) {
        const ssize_t n = ::read(terminal, buffer, sizeof buffer);
        if (n > 0) {
            result.standard_output.append(buffer, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // EIO once the program has closed its side
        }
    }
    ::close(terminal);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
    return result;
}

}  // namespace cuesift::testing
