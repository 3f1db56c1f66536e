#include "driver/entry_point.hpp"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "cache/cache_folder.hpp"
#include "cache/subtitle_cache.hpp"
#include "driver/command_line.hpp"
#include "driver/ocr_module.hpp"
#include "driver/platform.hpp"
#include "driver/run_loop.hpp"
#include "output/color_choice.hpp"
#include "output/count_action.hpp"
#include "output/files_with_matches_action.hpp"
#include "output/json_action.hpp"
#include "output/json_track_list_action.hpp"
#include "output/output.hpp"
#include "output/print_action.hpp"
#include "output/quiet_action.hpp"
#include "output/track_list_action.hpp"
#include "search/context_window.hpp"
#include "search/invert_matcher.hpp"
#include "search/list_tracks.hpp"
#include "search/plain_matcher.hpp"
#include "search/regex_matcher.hpp"
#include "search/search_file.hpp"

namespace cuesift {
namespace {

std::shared_ptr<const matcher> make_matcher(const command_line_options& options) {
    const regex_options reading{.ignore_case = options.ignore_case,
                                .unicode = options.unicode,
                                .whole_words = options.word_regexp};
    if (options.regexp) return std::make_shared<regex_matcher>(options.pattern, reading);
    return std::make_shared<plain_matcher>(options.pattern, reading);
}

// Context applies to the forms that show subtitles; counts and file lists take none.
bool shows_subtitles(const command_line_options& options) {
    if (options.json) return !options.count;
    return !options.files_with_matches && !options.count;
}

// The run's cache, opened on first use; none with --no-cache or with no folder to hold it.
std::shared_ptr<subtitle_cache> make_cache(const command_line_options& options) {
    if (options.no_cache) return nullptr;
    std::optional<std::filesystem::path> folder = default_cache_folder();
    if (!options.cache_dir.empty()) folder = path_of_text(options.cache_dir);
    if (!folder) return nullptr;
    return std::make_shared<subtitle_cache>(*folder, subtitle_cache::default_size_limit,
                                            [](const std::string& message) {
        std::cerr << "cuesift: warning: " << message << '\n' << std::flush;
    });
}

// The job of a run that searches: one matcher for every file, compiled before any file is
// touched. Throws what compiling the pattern throws.
// The subtitles shown around matches are chosen by `context`, when given.
file_job search_job(const command_line_options& options, image_text_reader_maker read_image_text,
                    context_window* context) {
    std::shared_ptr<const matcher> run_matcher = make_matcher(options);
    if (options.invert_match) run_matcher = std::make_shared<invert_matcher>(std::move(run_matcher));
    search_options search;
    search.source.index = options.no_index ? index_use::never : index_use::when_complete;
    search.source.tracks = track_choice(options.tracks, options.languages);
    search.source.subtitle_encoding = options.subtitle_encoding;
    search.source.read_image_text = read_image_text;
    search.context = context;
    search.max_count = options.max_count;
    std::shared_ptr<subtitle_cache> cache = make_cache(options);
    search.cache = cache.get();
    return [run_matcher, cache = std::move(cache), search = std::move(search)](
               const std::filesystem::path& path, action& file_action, file_outcome& outcome) {
        search_file(path, *run_matcher, file_action, outcome, search);
    };
}

file_job list_tracks_job(const command_line_options& options, image_text_reader_maker read_image_text) {
    source_options listing;
    listing.tracks = track_choice(options.tracks, options.languages);
    listing.subtitle_encoding = options.subtitle_encoding;
    listing.read_image_text = read_image_text;
    return [listing = std::move(listing)](const std::filesystem::path& path, action& file_action,
                                          file_outcome&) {
        list_tracks(path, file_action, listing);
    };
}

// The action of every form but -q, which writes nothing.
std::unique_ptr<action> make_shown_action(const command_line_options& options) {
    const bool choice_given = !options.tracks.empty() || !options.languages.empty();
    if (options.list_tracks && options.json) return std::make_unique<json_track_list_action>();
    if (options.json) {
        if (options.count) return std::make_unique<json_action>(json_action::messages::totals);
        return std::make_unique<json_action>(json_action::messages::all);
    }
    const bool colors =
        colors_wanted(options.color, print_action::colors_enabled(), std::getenv("NO_COLOR"));
    // A terminal obeys control bytes: names and subtitles show theirs instead. Pipes and files get
    // every byte as it is.
    const bool visible_controls = output_is_terminal();
    if (options.list_tracks) return std::make_unique<track_list_action>(colors, choice_given, visible_controls);
    if (options.files_with_matches) {
        return std::make_unique<files_with_matches_action>(colors, visible_controls);
    }
    if (options.count) return std::make_unique<count_action>();
    return std::make_unique<print_action>(colors, visible_controls);
}

// -q is of searches; a track list is written whole.
std::unique_ptr<action> make_action(const command_line_options& options) {
    if (options.quiet && !options.list_tracks) return std::make_unique<quiet_action>();
    return make_shown_action(options);
}

// grep's contract: 0 after a match, 1 without one, 2 after an error, which -q lets a match
// outweigh; without -q a run without a match succeeds too, as callers of cuesift rely on.
int exit_status(const action& run_action, bool failed) {
    const auto* quiet = dynamic_cast<const quiet_action*>(&run_action);
    if (!quiet) return failed ? 2 : 0;
    if (quiet->matched()) return 0;
    return failed ? 2 : 1;
}

// A failure that ends the whole run after it started: the walk itself or standard output.
int report_run_failure(const std::system_error& error) {
    std::cerr << "cuesift: " << error.what() << '\n' << std::flush;
    return 2;
}

}  // namespace

int run(int argc, char** argv) {
    prepare_console();

    command_line arguments;
    std::variant<command_line_options, int> parsed = arguments.parse(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    const command_line_options& options = std::get<command_line_options>(parsed);
    // What reads image subtitles under --ocr; loaded before any file is touched.
    image_text_reader_maker read_image_text = nullptr;
    if (options.ocr) {
        try {
            read_image_text = load_ocr_module();
        } catch (const std::runtime_error& error) {
            std::cerr << "cuesift: " << error.what() << '\n' << std::flush;
            return 2;
        }
    }

    std::vector<std::filesystem::path> operands;
    if (options.files) {
        for (const std::string& word : *options.files) operands.push_back(path_of_text(word));
    } else if (!options.recursive) {
        std::cerr << "No file(s) supplied and --recursive is not enabled.\n"
                  << arguments.help() << std::flush;
        return 1;
    } else {
        try {
            operands.push_back(working_directory());
        } catch (const std::system_error& error) {
            return report_run_failure(error);
        }
    }

    const std::unique_ptr<action> run_action = make_action(options);
    std::optional<context_window> context;
    if (options.context && shows_subtitles(options)) {
        context.emplace(*run_action, options.before_context, options.after_context);
    }
    file_job job;
    try {
        job = options.list_tracks
                  ? list_tracks_job(options, read_image_text)
                  : search_job(options, read_image_text, context ? &*context : nullptr);
    } catch (const std::exception& error) {
        std::cerr << "Failed to compile pattern: " << error.what() << '\n' << std::flush;
        return 1;
    }

    run_settings settings;
    settings.show_file_names = operands.size() > 1 || options.recursive;
    settings.full_path = options.full_path;
    settings.include = options.include;
    settings.excludes = options.excludes;
    settings.recursive = options.recursive;
    settings.all_formats = options.all_formats;

    bool failed = false;
    try {
        const walk_summary walk = search_operands(std::move(operands), job, *run_action, settings);
        failed = walk.failures + walk.files_failed > 0;
    } catch (const output_error& error) {
        // Nothing more can leave, and flushing would only report the same failure again.
        return report_run_failure(error);
    } catch (const std::system_error& error) {
        report_run_failure(error);
        failed = true;
    }
    int status = exit_status(*run_action, failed);
    // The one place where buffered matches leave, also after a failed walk; a lost line must not
    // end the run as a success.
    try {
        finish_output();
    } catch (const std::system_error& error) {
        status = report_run_failure(error);
    }
    return status;
}

}  // namespace cuesift
