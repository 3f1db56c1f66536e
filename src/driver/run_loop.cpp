#include "driver/run_loop.hpp"

#include <exception>
#include <iostream>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "driver/directory_identity.hpp"
#include "driver/include_filter.hpp"
#include "driver/path_status.hpp"
#include "driver/path_text.hpp"
#include "output/output.hpp"
#include "search/search_file.hpp"

namespace cuesift {
namespace {

namespace fs = std::filesystem;

// A failure of the walk itself (a status query, a directory listing): said on one line, and the
// run goes on with the other paths.
void report_walk_failure(const fs::filesystem_error& error, walk_summary& summary) {
    std::cerr << "cuesift: " << error.what() << '\n' << std::flush;
    ++summary.failures;
}

// The status with links followed; nothing when it cannot be queried (reported). A path that does
// not exist is no error: it is searched as a file, and opening it reports the failure for that
// file alone.
std::optional<fs::file_type> type_of(const fs::path& path, walk_summary& summary) {
    std::error_code error;
    const fs::file_type type = type_of_path(path, error);
    if (error) {
        report_walk_failure(fs::filesystem_error("status", path, error), summary);
        return std::nullopt;
    }
    return type;
}

// Appends the entries of one directory to the next level: every subdirectory, and the files
// whose names the include filter accepts. FIFOs, sockets and devices are passed over: opening
// a FIFO would wait for a writer, and none of them holds a searchable file.
void walk_directory(const fs::path& directory, const include_filter& filter,
                    std::vector<fs::path>& next_level, walk_summary& summary) {
    std::error_code error;
    fs::directory_iterator entry(directory, error);
    if (error) {
        report_walk_failure(
            fs::filesystem_error("directory_iterator::directory_iterator", directory, error), summary);
        return;
    }
    for (; entry != fs::directory_iterator(); entry.increment(error)) {
        if (error) break;
        const fs::path& path = entry->path();
        const auto type = type_of(path, summary);
        if (!type) continue;
        const bool file = *type == fs::file_type::regular || *type == fs::file_type::not_found;
        if (*type == fs::file_type::directory || (file && include_filter_matches(filter, path))) {
            next_level.push_back(path);
        }
    }
    if (error) {
        report_walk_failure(fs::filesystem_error("directory_iterator::operator++", directory, error),
                            summary);
    }
}

// Whether a directory is met for the first time in this run. A link back to an enclosing
// directory would otherwise make the walk search the same files again at ever longer paths.
bool first_visit(const fs::path& directory, std::set<std::pair<std::uint64_t, std::uint64_t>>& seen) {
    const auto identity = identity_of(directory);
    if (!identity) return true;
    return seen.emplace(identity->device, identity->file).second;
}

// A double quote, the path with every double quote and backslash escaped, a double quote.
std::string quoted_path(const std::string& path) {
    std::string out;
    out.reserve(path.size() + 2);
    out += '"';
    for (const char c : path) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// The per-file line form: the quoted path with names shown, a capitalised word without.
void write_file_line(const searched_file& file, const char* kind, const std::string& message) {
    std::string line;
    if (file.display_name) {
        line = quoted_path(file.path) + " - " + kind + ": ";
    } else {
        line = kind;
        line[0] = static_cast<char>(line[0] - 'a' + 'A');
        line += ": ";
    }
    line += message;
    line += '\n';
    std::cerr << line << std::flush;
}

void search_one(const fs::path& path, const matcher& run_matcher, action& run_action,
                const run_settings& settings) {
    searched_file file{text_of_path(path), std::nullopt};
    if (settings.show_file_names) {
        file.display_name = settings.full_path ? file.path : display_name(path);
    }
    run_action.begin_file(file);
    file_outcome outcome;
    try {
        search_file(path, run_matcher, run_action, outcome, settings.search);
    } catch (const output_error&) {
        throw;  // not this file's fault: the run ends
    } catch (const std::exception& error) {
        outcome.error = error.what();
    }
    if (outcome.warning) write_file_line(file, "warning", *outcome.warning);
    if (outcome.error) write_file_line(file, "error", *outcome.error);
    run_action.end_file(file, outcome);
}

}  // namespace

std::string display_name(const std::filesystem::path& path) {
    return text_of_path(path.filename());
}

std::filesystem::path working_directory() {
    std::error_code error;
    fs::path directory = fs::current_path(error);
    if (error) throw fs::filesystem_error("current_path()", error);
    return directory;
}

walk_summary search_operands(std::vector<std::filesystem::path> operands,
                             const matcher& run_matcher, action& run_action,
                             const run_settings& settings) {
    walk_summary summary;
    std::set<std::pair<std::uint64_t, std::uint64_t>> directories_seen;
    std::optional<include_filter> filter;
    // Recursion always shows names; the filter is built for it in any case, since a walk needs it.
    if (settings.show_file_names || settings.recursive) {
        filter = settings.include ? make_include_filter(*settings.include)
                                  : make_default_include_filter(settings.all_formats);
    }

    std::vector<fs::path> level = std::move(operands);
    std::vector<fs::path> next_level;
    while (!level.empty()) {
        for (const fs::path& path : level) {
            const auto type = type_of(path, summary);
            if (!type) continue;
            if (*type == fs::file_type::directory && settings.recursive) {
                if (first_visit(path, directories_seen)) {
                    walk_directory(path, *filter, next_level, summary);
                }
            } else {
                search_one(path, run_matcher, run_action, settings);
            }
        }
        level.swap(next_level);
        next_level.clear();
    }
    run_action.finish();
    return summary;
}

}  // namespace cuesift
