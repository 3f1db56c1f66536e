#include "driver/file_collection.hpp"

#include <exception>
#include <iostream>
#include <optional>
#include <system_error>
#include <utility>

#include "driver/include_filter.hpp"
#include "driver/search_file.hpp"
#include "matching/count_action.hpp"
#include "matching/print_action.hpp"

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
std::string quoted(const std::string& path) {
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

std::shared_ptr<action> make_action(const fs::path& path, const run_settings& settings) {
    if (settings.count) return std::make_shared<count_action>();
    if (settings.show_file_names) return std::make_shared<print_action>(display_name(path));
    return std::make_shared<print_action>();
}

void search_one(const fs::path& path, const std::shared_ptr<const matcher>& run_matcher,
                const run_settings& settings) {
    std::shared_ptr<action> file_action = make_action(path, settings);
    try {
        search_file(path, run_matcher, file_action);
    } catch (const std::exception& error) {
        std::string line = settings.show_file_names ? quoted(path.string()) + " - error: "
                                                    : std::string("Error: ");
        line += error.what();
        line += '\n';
        std::cerr << line << std::flush;
    }
    // A count action writes its total now, after the error line when there was one.
    file_action.reset();
}

}  // namespace

std::string display_name(const std::filesystem::path& path) { return path.filename().string(); }

std::filesystem::path working_directory() {
    std::error_code error;
    fs::path directory = fs::current_path(error);
    if (error) throw fs::filesystem_error("current_path()", error);
    return directory;
}

void search_operands(std::vector<std::filesystem::path> operands,
                     const std::shared_ptr<const matcher>& run_matcher,
                     const run_settings& settings) {
    std::optional<include_filter> filter;
    // Recursion always shows names; the filter is built for it in any case, since a walk needs it.
    if (settings.show_file_names || settings.recursive) {
        filter = settings.include ? make_include_filter(*settings.include)
                                  : make_default_include_filter();
    }

    std::vector<fs::path> level = std::move(operands);
    std::vector<fs::path> next_level;
    while (!level.empty()) {
        for (const fs::path& path : level) {
            const bool directory = type_of(path) == fs::file_type::directory;
            if (directory && settings.recursive) {
                walk_directory(path, *filter, next_level);
            } else {
                search_one(path, run_matcher, settings);
            }
        }
        level.swap(next_level);
        next_level.clear();
    }
}

}  // namespace cuesift
