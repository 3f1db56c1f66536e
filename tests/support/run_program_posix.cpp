#include "support/run_program.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace cuesift::testing {
namespace {

[[noreturn]] void throw_errno(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Both ends close on exec, so the child keeps only what it dup2()s.
void make_pipe(int ends[2]) {
    if (pipe2(ends, O_CLOEXEC) != 0) throw_errno("pipe2");
}

// Reads both pipes until both reach end of file; polling keeps a full stderr pipe from
// blocking a child that is still writing stdout.
void drain(int output_fd, int error_fd, std::string& output, std::string& error) {
    pollfd fds[2] = {{output_fd, POLLIN, 0}, {error_fd, POLLIN, 0}};
    std::string* sinks[2] = {&output, &error};
    int open_count = 2;
    char buffer[65536];
    while (open_count > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            throw_errno("poll");
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open_count;
            } else {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            }
        }
    }
}

// dup2 onto itself would keep close-on-exec set, so that case clears the flag instead.
void redirect(int from, int to) {
    if (from == to) {
        fcntl(to, F_SETFD, 0);
    } else {
        dup2(from, to);
    }
}

}  // namespace

program_result run_program(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments,
                           const std::filesystem::path& working_directory,
                           output_target output) {
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string directory = working_directory.string();

    int output_pipe[2];
    int error_pipe[2];
    int exec_pipe[2];  // carries errno from a failed exec, so the caller gets an exception
    make_pipe(output_pipe);
    make_pipe(error_pipe);
    make_pipe(exec_pipe);

    const pid_t child = fork();
    if (child < 0) throw_errno("fork");
    if (child == 0) {
        // Only async-signal-safe calls between fork and exec. A broken pipe acts as it does under
        // a shell, whatever the test runner set for itself.
        signal(SIGPIPE, SIG_DFL);
        if (output == output_target::closed) {
            close(STDOUT_FILENO);
        } else {
            redirect(output_pipe[1], STDOUT_FILENO);
        }
        redirect(error_pipe[1], STDERR_FILENO);
        close(STDIN_FILENO);
        if (directory.empty() || chdir(directory.c_str()) == 0) execv(argv[0], argv.data());
        const int failure = errno;
        (void)!write(exec_pipe[1], &failure, sizeof failure);
        _exit(127);
    }
    close(output_pipe[1]);
    close(error_pipe[1]);
    close(exec_pipe[1]);
    if (output == output_target::reader_gone) {
        // An empty pipe that is at its end at once: the program's first write finds no reader.
        close(output_pipe[0]);
        if (pipe2(output_pipe, O_CLOEXEC) != 0) throw_errno("pipe2");
        close(output_pipe[1]);
    }

    program_result result;
    drain(output_pipe[0], error_pipe[0], result.standard_output, result.standard_error);

    int exec_failure = 0;
    const ssize_t failure_size = read(exec_pipe[0], &exec_failure, sizeof exec_failure);
    close(exec_pipe[0]);

    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) throw_errno("waitpid");
    }
    if (failure_size == sizeof exec_failure) {
        throw std::system_error(exec_failure, std::generic_category(),
                                "cannot start " + program.string());
    }
    if (WIFEXITED(status)) {
        result.exit_status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

program_result run_on_terminal(const std::filesystem::path& program,
                               const std::vector<std::string>& arguments,
                               const std::filesystem::path& working_directory) {
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    termios raw{};
    cfmakeraw(&raw);
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, &raw, nullptr);
    if (child < 0) throw_errno("forkpty");
    if (child == 0) {
        if (chdir(working_directory.c_str()) != 0) _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    program_result result;
    char buffer[4096];
    while (true) {
        const ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n > 0) {
            result.standard_output.append(buffer, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // EIO once the program has closed its side
        }
    }
    close(terminal);
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) throw_errno("waitpid");
    }
    if (WIFEXITED(status)) {
        result.exit_status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

}  // namespace cuesift::testing
