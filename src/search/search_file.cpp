/*
 * Runs one file's subtitles through the matcher and hands the matches to the action, directly or
 * through the context window. search_file maps the file and wraps its source in kept_search, while
 * the search_bytes overloads work on memory and leave the cache alone. Both ways end in
 * search_source, which pulls subtitles one by one until the source ends, the action is done or the
 * count limit is spent.
 */
#include "search/search_file.hpp"

#include <cstdint>
#include <memory>
#include <string>

#include "file/mapped_file.hpp"
#include "file/mapped_file_advice.hpp"
#include "file/mapped_file_reader.hpp"
#include "search/file_name_text.hpp"
#include "search/kept_search.hpp"
#include "search/subtitle_sources.hpp"

namespace cuesift {
namespace {

void search_source(subtitle_source& source, const matcher& run_matcher, action& file_action,
                   file_outcome& outcome, const search_options& options) {
    // The damage passed over is told also when a later failure ends the search.
    struct damage_note {
        const subtitle_source& source;
        file_outcome& outcome;
        // A destructor runs on each return and on an exception alike, so no exit needs to set the
        // warning itself.
        ~damage_note() { outcome.warning = source.damage(); }
    } const note{source, outcome};

    context_window* const context = options.context;
    if (context) context->begin_file();
    const bool needs_time = file_action.needs_time();
    const std::uint64_t most = options.max_count.value_or(UINT64_MAX);
    std::uint64_t taken = 0;
    // Past the file's most, grep's -m: matches are only shown as the last one's neighbours.
    const auto spent = [&] { return taken >= most && (!context || !context->showing_after()); };
    source_subtitle subtitle;
    while (source.next(subtitle)) {
        match_result result = run_matcher.match(subtitle.text);
        // With max_count 2 and a context window, a third match arrives with taken at 2 and is
        // passed on as an ordinary neighbour. Without a window the search has already returned
        // after the second match, so the return below is reached only for max_count 0.
        if (result && taken >= most) {
            if (!context) return;
            result.reset();
        }
        if (!result && !context) continue;
        subtitle_event event{subtitle.track, subtitle.lace_index, subtitle.text,
                             result.value_or(match_span{})};
        // times() speaks of the subtitle last given, so it is asked before the next one is read.
        // It can throw, as held_subtitles' does, which a run without times avoids.
        if (needs_time) {
            const subtitle_times times = source.times();
            event.time = times.start;
            event.end_time = times.end;
        }
        if (!result) {
            context->other(event);
            if (spent()) return;
            continue;
        }
        ++taken;
        if (context) {
            context->match(event);
        } else {
            file_action.match(event);
        }
        if (file_action.file_done() || spent()) return;
    }
}

}  // namespace

void search_file(const std::filesystem::path& path, const matcher& run_matcher,
                 action& file_action, file_outcome& outcome, const search_options& options) {
    // Outlives the search: everything the search reads points into it.
    const mapped_file file(path);
    mapped_file_reader reader(file);
    const mapped_file_advice advice(file);
    const std::string file_name = file_name_text(path);
    const source_input input{file.bytes(), advice, reader, file_name};
    kept_search kept(options.cache, path, open_subtitle_source(input, options.source),
                     options.source);
    search_source(kept.source(), run_matcher, file_action, outcome, options);
    // A failure here leaves before keep_when_whole(), so the subtitles of a file that shrank are
    // not kept.
    file.check_unchanged();
    kept.keep_when_whole();
}

void search_bytes(byte_span file, const matcher& run_matcher, action& file_action,
                  file_outcome& outcome, const search_options& options) {
    in_place_reader reader;
    search_bytes(file, run_matcher, file_action, outcome, options, no_access_advice(), reader);
}

void search_bytes(byte_span file, const matcher& run_matcher, action& file_action,
                  file_outcome& outcome, const search_options& options,
                  const access_advice& advice, piece_reader& reader) {
    const std::unique_ptr<subtitle_source> source =
        open_subtitle_source({file, advice, reader, {}}, options.source);
    search_source(*source, run_matcher, file_action, outcome, options);
}

}  // namespace cuesift
