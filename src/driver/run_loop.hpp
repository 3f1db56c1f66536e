#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "search/action.hpp"
#include "search/matcher.hpp"
#include "search/track_choice.hpp"

namespace cuesift {

// What the command line decided for the whole run.
struct run_settings {
    bool show_file_names = false;
    bool full_path = false;  // names shown are whole paths, not final components
    std::string include;
    bool recursive = false;
    track_choice tracks;
};

// The name a print action shows for a path: its final component (empty after a trailing
// separator), never the directories above it.
std::string display_name(const std::filesystem::path& path);

// The absolute path of the working directory; throws std::filesystem::filesystem_error
// ("current_path()") when the platform cannot tell it.
std::filesystem::path working_directory();

// Searches every operand, level by level, telling `run_action` of each file and reporting
// per-file failures on standard error. A failure of the walk itself (status, directory listing)
// leaves as std::filesystem::filesystem_error, and one of standard output as output_error.
void search_operands(std::vector<std::filesystem::path> operands, const matcher& run_matcher,
                     action& run_action, const run_settings& settings);

}  // namespace cuesift
