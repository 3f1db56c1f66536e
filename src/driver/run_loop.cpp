#include "driver/run_loop.hpp"

#include <exception>
#include <iostream>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "driver/include_filter.hpp"
#include "driver/platform.hpp"
#include "output/output.hpp"

namespace cuesift {
namespace {

namespace fs = std::filesystem;

// A failure of the walk itself (a status query, a directory listing): said on one line, and the
// run goes on with the other paths.
void report_walk_failure(const fs::filesystem_error& error, walk_summary& summary) {
    std::cerr << "cuesift: " << error.what() << '\n' << std::flush;
    ++summary.failures;
}

// The status with links followed, as `status` told it; nothing when it could not be queried
// (reported). A path that does not exist is no error: it is searched as a file, and opening it
// reports the failure for that file alone.
std::optional<fs::file_type> checked_type(fs::file_type type, const std::error_code& error,
                                          const fs::path& path, walk_summary& summary) {
    if (error) {
        report_walk_failure(fs::filesystem_error("status", path, error), summary);
        return std::nullopt;
    }
    return type;
}

std::optional<fs::file_type> type_of(const fs::path& path, walk_summary& summary) {
    std::error_code error;
    const fs::file_type type = type_of_path(path, error);
    return checked_type(type, error, path, summary);
}

// The filters a walk applies to the names it meets.
struct name_filters {
    include_filter include;
    std::optional<include_filter> exclude;  // absent when --exclude is not given
};

// Every --exclude value in one filter: a name is passed over when any alternative of any value
// takes it, which is what the values joined by `|` say.
std::optional<include_filter> make_exclude_filter(const std::vector<std::string>& values) {
    if (values.empty()) return std::nullopt;
    std::string joined = values.front();
    for (std::size_t i = 1; i < values.size(); ++i) joined += '|' + values[i];
    return make_include_filter(std::move(joined));
}

// Appends the entries of one directory to the next level: every subdirectory, and the files
// whose names the include filter accepts, less the names excluded (an excluded directory is not
// walked). FIFOs, sockets and devices are passed over: opening a FIFO would wait for a writer,
// and none of them holds a searchable file.
void walk_directory(const fs::path& directory, const name_filters& filters,
                    std::vector<fs::path>& next_level, walk_summary& summary) {
    std::error_code error;
    directory_listing listing(directory, error);
    if (error) {
        report_walk_failure(
            fs::filesystem_error("directory_iterator::directory_iterator", directory, error), summary);
        return;
    }
    fs::path name;
    while (listing.next(name, error)) {
        fs::path path = directory / name;
        if (filters.exclude && include_filter_matches(*filters.exclude, path)) continue;
        std::error_code status_error;
        const fs::file_type status = listing.type_of(name, status_error);
        const auto type = checked_type(status, status_error, path, summary);
        if (!type) continue;
        const bool file = *type == fs::file_type::regular || *type == fs::file_type::not_found;
        if (*type == fs::file_type::directory ||
            (file && include_filter_matches(filters.include, path))) {
            next_level.push_back(std::move(path));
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

// Whether the file could be searched: false after its error line.
bool search_one(const fs::path& path, const file_job& job, action& run_action,
                const run_settings& settings) {
    searched_file file{text_of_path(path), std::nullopt};
    if (settings.show_file_names) {
        file.display_name = settings.full_path ? file.path : display_name(path);
    }
    run_action.begin_file(file);
    file_outcome outcome;
    try {
        job(path, run_action, outcome);
    } catch (const output_error&) {
        throw;  // not this file's fault: the run ends
    } catch (const std::exception& error) {
        outcome.error = error.what();
    }
    if (outcome.warning) write_file_line(file, "warning", *outcome.warning);
    if (outcome.error) write_file_line(file, "error", *outcome.error);
    run_action.end_file(file, outcome);
    return !outcome.error;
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

walk_summary search_operands(std::vector<std::filesystem::path> operands, const file_job& job,
                             action& run_action, const run_settings& settings) {
    walk_summary summary;
    std::set<std::pair<std::uint64_t, std::uint64_t>> directories_seen;
    std::optional<name_filters> filters;
    // Recursion always shows names; the filters are built for it in any case, since a walk needs
    // them.
    if (settings.show_file_names || settings.recursive) {
        // Braces, not emplace: clang before 16 has no aggregate initialisation from parentheses.
        filters = name_filters{settings.include ? make_include_filter(*settings.include)
                                                : make_default_include_filter(settings.all_formats),
                               make_exclude_filter(settings.excludes)};
    }

    std::vector<fs::path> level = std::move(operands);
    std::vector<fs::path> next_level;
    while (!level.empty() && !run_action.run_done()) {
        for (const fs::path& path : level) {
            const auto type = type_of(path, summary);
            if (!type) continue;
            if (*type == fs::file_type::directory && settings.recursive) {
                if (first_visit(path, directories_seen)) {
                    walk_directory(path, *filters, next_level, summary);
                }
            } else {
                if (!search_one(path, job, run_action, settings)) ++summary.files_failed;
                if (run_action.run_done()) break;
            }
        }
        level.swap(next_level);
        next_level.clear();
    }
    run_action.finish();
    return summary;
}

}  // namespace cuesift
