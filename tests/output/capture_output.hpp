#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

#include "output/output.hpp"

namespace cuesift::testing {

// Runs `body` with standard output sent to a temporary file and returns every byte it wrote,
// the output module's buffer included.
template <typename body_type>
std::string capture_output(body_type&& body) {
    finish_output();
    std::fflush(stdout);
    std::FILE* file = std::tmpfile();
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(::fileno(file), STDOUT_FILENO);
    struct restore {
        int saved;
        ~restore() {
            ::dup2(saved, STDOUT_FILENO);
            ::close(saved);
        }
    };
    {
        const restore guard{saved};
        body();
        finish_output();
    }
    std::string bytes;
    std::rewind(file);
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, n);
    std::fclose(file);
    return bytes;
}

}  // namespace cuesift::testing
