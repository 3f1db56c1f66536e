#pragma once

#include <filesystem>

#include "matroska/byte_span.hpp"
#include "search/action.hpp"
#include "search/matcher.hpp"

namespace cuesift {

// Searches every subtitle frame of one Matroska or WebM file, handing each match to `file_action`.
// Reports nothing itself: a failure leaves as an exception, after the matches found so far, and
// damage passed over is described in `outcome.warning`, also when a failure follows.
void search_file(const std::filesystem::path& path, const matcher& run_matcher,
                 action& file_action, file_outcome& outcome);

// The same search over the bytes of a whole file already in memory.
void search_document(matroska::byte_span file, const matcher& run_matcher, action& file_action,
                     file_outcome& outcome);

}  // namespace cuesift
