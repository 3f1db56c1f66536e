#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "matching/matcher.hpp"

namespace cuesift {

// What the command line decided for the whole run.
struct run_settings {
    bool show_file_names = false;
    std::optional<std::string> include;  // absent: the default include filter
    bool recursive = false;
    bool count = false;
};

// The name a print action shows for a path: its final component (empty after a trailing
// separator), never the directories above it.
std::string display_name(const std::filesystem::path& path);

// The absolute path of the working directory; throws std::filesystem::filesystem_error
// ("current_path()") when the platform cannot tell it.
std::filesystem::path working_directory();

// Searches every operand, level by level, reporting per-file failures on standard error. A failure
// of the walk itself (status, directory listing) leaves as std::filesystem::filesystem_error.
void search_operands(std::vector<std::filesystem::path> operands,
                     const std::shared_ptr<const matcher>& run_matcher,
                     const run_settings& settings);

}  // namespace cuesift
