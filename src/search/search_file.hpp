#pragma once

#include <filesystem>

#include "matroska/byte_span.hpp"
#include "search/action.hpp"
#include "search/matcher.hpp"
#include "search/track_choice.hpp"

namespace cuesift {

// Searches every subtitle frame of the chosen tracks of one Matroska or WebM file, handing each
// match to `file_action` (and, when it asks, every other subtitle as context) until the action has
// what it wants of the file. Reports nothing itself: a failure leaves as an exception, after the
// matches found so far.
void search_file(const std::filesystem::path& path, const matcher& run_matcher,
                 action& file_action, const track_choice& tracks = track_choice());

// The same search over the bytes of a whole file already in memory.
void search_document(matroska::byte_span file, const matcher& run_matcher, action& file_action,
                     const track_choice& tracks = track_choice());

}  // namespace cuesift
