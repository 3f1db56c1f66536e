#include "driver/run_loop.hpp"

#include <exception>
#include <iostream>
#include <optional>
#include <system_error>
#include <utility>

#include "driver/include_filter.hpp"
#include "output/output.hpp"
#include "search/search_file.hpp"

namespace cuesift {
namespace {

namespace fs = std::filesystem;

// The status with links followed. A path that does not exist is no error: it is searched as a
// file, and opening it reports the failure for that file alone.
fs::file_type type_of(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) return fs::file_type::not_found;
    if (error) throw fs::filesystem_error("status", path, error);
    return status.type();
}

// Appends the entries of one directory to the next level: every subdirectory, and the other
// entries whose names the include filter accepts.
void walk_directory(const fs::path& directory, const include_filter& filter,
                    std::vector<fs::path>& next_level) {
    std::error_code error;
    fs::directory_iterator entry(directory, error);
    if (error) {
        throw fs::filesystem_error("directory_iterator::directory_iterator", directory, error);
    }
    for (; entry != fs::directory_iterator(); entry.increment(error)) {
        if (error) break;
        const fs::path& path = entry->path();
        if (type_of(path) == fs::file_type::directory || include_filter_matches(filter, path)) {
            next_level.push_back(path);
        }
    }
    if (error) throw fs::filesystem_error("directory_iterator::operator++", directory, error);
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

void search_one(const fs::path& path, const matcher& run_matcher, action& run_action,
                const run_settings& settings) {
    searched_file file{path.string(), std::nullopt};
    if (settings.show_file_names) {
        file.display_name = settings.full_path ? file.path : display_name(path);
    }
    run_action.begin_file(file);
    file_outcome outcome;
    try {
        search_file(path, run_matcher, run_action, settings.tracks);
    } catch (const output_error&) {
        throw;  // not this file's fault: the run ends
    } catch (const std::exception& error) {
        outcome.error = error.what();
        std::string line = settings.show_file_names ? quoted_path(file.path) + " - error: "
                                                    : std::string("Error: ");
        line += *outcome.error;
        line += '\n';
        std::cerr << line << std::flush;
    }
    run_action.end_file(file, outcome);
}

}  // namespace

std::string display_name(const std::filesystem::path& path) { return path.filename().string(); }

std::filesystem::path working_directory() {
    std::error_code error;
    fs::path directory = fs::current_path(error);
    if (error) throw fs::filesystem_error("current_path()", error);
    return directory;
}

void search_operands(std::vector<std::filesystem::path> operands, const matcher& run_matcher,
                     action& run_action, const run_settings& settings) {
    std::optional<include_filter> filter;
    // Recursion always shows names; the filter is built for it in any case, since a walk needs it.
    if (settings.show_file_names || settings.recursive) {
        filter = make_include_filter(settings.include);
    }

    std::vector<fs::path> level = std::move(operands);
    std::vector<fs::path> next_level;
    while (!level.empty()) {
        for (const fs::path& path : level) {
            const bool directory = type_of(path) == fs::file_type::directory;
            if (directory && settings.recursive) {
                walk_directory(path, *filter, next_level);
            } else {
                search_one(path, run_matcher, run_action, settings);
            }
        }
        level.swap(next_level);
        next_level.clear();
    }
    run_action.finish();
}

}  // namespace cuesift
