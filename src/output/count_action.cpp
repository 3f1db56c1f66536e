/*
 * Keeps one count, reset as each file begins and written as it ends, whatever the file's outcome.
 */
#include "output/count_action.hpp"

#include <string>

#include "output/output.hpp"

namespace cuesift {

void count_action::begin_file(const searched_file&) { count_ = 0; }

void count_action::match(const subtitle_event&) { ++count_; }

void count_action::end_file(const searched_file&, const file_outcome&) {
    write_output("Found " + std::to_string(count_) + " matches.\n");
}

}  // namespace cuesift
