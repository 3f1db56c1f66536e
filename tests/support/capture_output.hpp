#pragma once

#include <string>

#include "output/output.hpp"
#include "support/standard_output_file.hpp"

namespace cuesift::testing {

// Runs `body` with standard output sent to a temporary file and returns every byte it wrote,
// the output module's buffer included.
template <typename body_type>
std::string capture_output(body_type&& body) {
    finish_output();
    const standard_output_file file;
    body();
    finish_output();
    return file.written();
}

}  // namespace cuesift::testing
