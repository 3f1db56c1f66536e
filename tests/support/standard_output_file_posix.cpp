/*
 * Points descriptor 1 at a temporary file and keeps a duplicate of the old one to restore,
 * flushing stdout at each switch so that buffered text lands on the right side.
 */
#include "support/standard_output_file.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace cuesift::testing {

struct standard_output_file::state {
    std::FILE* file;
    int saved;
};

standard_output_file::standard_output_file() {
    std::fflush(stdout);
    std::FILE* const file = std::tmpfile();
    if (file == nullptr) throw std::system_error(errno, std::generic_category(), "tmpfile");
    state_ = new state{file, ::dup(STDOUT_FILENO)};
    ::dup2(::fileno(file), STDOUT_FILENO);
}

standard_output_file::~standard_output_file() {
    std::fflush(stdout);
    ::dup2(state_->saved, STDOUT_FILENO);
    ::close(state_->saved);
    std::fclose(state_->file);
    delete state_;
}

std::string standard_output_file::written() const {
    std::fflush(stdout);
    std::string bytes;
    // Descriptor 1 shares this file's offset, so reading through to the end also puts later output
    // back at the end.
    std::rewind(state_->file);
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, state_->file)) > 0;) {
        bytes.append(chunk, n);
    }
    return bytes;
}

}  // namespace cuesift::testing
