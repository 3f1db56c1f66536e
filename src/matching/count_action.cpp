#include "matching/count_action.hpp"

#include <exception>
#include <iostream>
#include <string>

#include "matching/output.hpp"

namespace cuesift {

count_action::~count_action() {
    // Once standard output has failed, every later total fails the same way: say it once.
    const bool failed_before = output_failed();
    try {
        write_output("Found " + std::to_string(count_) + " matches.\n");
    } catch (const std::exception& error) {
        if (!failed_before) {
            std::cerr << "cuesift: " + std::string(error.what()) + "\n" << std::flush;
        }
    }
}

void count_action::apply(std::string, const matroska::frame&, match_span) { ++count_; }

}  // namespace cuesift
