#pragma once

#include <cstdint>
#include <optional>

#include "cache/subtitle_cache.hpp"
#include "search/context_window.hpp"
#include "source/subtitle_source.hpp"

namespace cuesift {

// What the run asks of every file's search.
struct search_options {
    source_options source;
    // Chooses the subtitles shown around matches, across the run's files; none: matches alone.
    context_window* context = nullptr;
    // The matching subtitles taken from each file (grep's -m); none: every one.
    std::optional<std::uint64_t> max_count;
    // Where the subtitles of files costly to read are kept between runs; none: read every time.
    subtitle_cache* cache = nullptr;
};

}  // namespace cuesift
