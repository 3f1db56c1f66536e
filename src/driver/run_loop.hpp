#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "search/action.hpp"
#include "search/matcher.hpp"
#include "search/search_options.hpp"

namespace cuesift {

// What the command line decided for the whole run.
struct run_settings {
    bool show_file_names = false;
    bool full_path = false;  // names shown are whole paths, not final components
    std::optional<std::string> include;  // absent: the default include filter
    bool all_formats = false;            // the default takes subtitle files too
    bool recursive = false;
    search_options search;
};

// The name a print action shows for a path: its final component (empty after a trailing
// separator), never the directories above it.
std::string display_name(const std::filesystem::path& path);

// The absolute path of the working directory; throws std::filesystem::filesystem_error
// ("current_path()") when the platform cannot tell it.
std::filesystem::path working_directory();

// What went wrong with the walk itself during a run.
struct walk_summary {
    std::uint64_t failures = 0;  // status queries and directory listings that failed
};

// Searches every operand, level by level, telling `run_action` of each file. Per-file failures
// and failures of the walk itself (a status query, a directory listing) are reported on standard
// error and the run goes on; a failure of standard output leaves as output_error.
walk_summary search_operands(std::vector<std::filesystem::path> operands, const matcher& run_matcher,
                     action& run_action, const run_settings& settings);

}  // namespace cuesift
