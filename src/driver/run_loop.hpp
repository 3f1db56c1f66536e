#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "search/action.hpp"

namespace cuesift {

// What the command line decided for the whole run.
struct run_settings {
    bool show_file_names = false;
    bool full_path = false;  // names shown are whole paths, not final components
    std::optional<std::string> include;  // absent: the default include filter
    std::vector<std::string> excludes;   // names a walk passes over, as --exclude gives them
    bool all_formats = false;            // the default takes subtitle files too
    bool recursive = false;
};

// What the run does with each file it meets: search it, or list its tracks, telling
// `file_action` what it finds. A failure leaves as an exception; damage passed over is described
// in `outcome.warning`.
using file_job = std::function<void(const std::filesystem::path& path, action& file_action,
                                    file_outcome& outcome)>;

// The name a print action shows for a path: its final component (empty after a trailing
// separator), never the directories above it.
std::string display_name(const std::filesystem::path& path);

// The absolute path of the working directory; throws std::filesystem::filesystem_error
// ("current_path()") when the platform cannot tell it.
std::filesystem::path working_directory();

// What went wrong during a run, each told on an error line.
struct walk_summary {
    std::uint64_t failures = 0;      // status queries and directory listings that failed
    std::uint64_t files_failed = 0;  // files that could not be searched; warnings do not count
};

// Runs `job` on every file of the operands, level by level, telling `run_action` of each file,
// until the action has all it wants of the run. Per-file failures and failures of the walk itself
// (a status query, a directory listing) are reported on standard error and the run goes on; a
// failure of standard output leaves as output_error.
walk_summary search_operands(std::vector<std::filesystem::path> operands, const file_job& job,
                             action& run_action, const run_settings& settings);

}  // namespace cuesift
