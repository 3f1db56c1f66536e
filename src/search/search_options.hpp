#pragma once

#include "search/context_window.hpp"
#include "source/subtitle_source.hpp"

namespace cuesift {

// What the run asks of every file's search.
struct search_options {
    source_options source;
    // Chooses the subtitles shown around matches, across the run's files; none: matches alone.
    context_window* context = nullptr;
};

}  // namespace cuesift
