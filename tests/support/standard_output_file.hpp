#pragma once

#include <string>

namespace cuesift::testing {

// Standard output sent to a fresh temporary file while the object lives; put back after.
class standard_output_file {
public:
    standard_output_file();
    ~standard_output_file();
    standard_output_file(const standard_output_file&) = delete;
    standard_output_file& operator=(const standard_output_file&) = delete;

    // Every byte written to standard output since the redirection.
    std::string written() const;

private:
    struct state;
    state* state_;
};

}  // namespace cuesift::testing
