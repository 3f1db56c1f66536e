#pragma once

#include <filesystem>

#include "file/access_advice.hpp"
#include "file/byte_span.hpp"
#include "file/piece_reader.hpp"
#include "search/action.hpp"
#include "search/matcher.hpp"
#include "search/search_options.hpp"

namespace cuesift {

// Searches every subtitle of the chosen tracks of one file, whatever kind of file holds them,
// handing each match to `file_action` (and the subtitles the context window chooses around
// matches) until the action has what it wants of the file. Reports nothing itself: a failure
// leaves as an exception, after the matches found so far, and damage passed over is described in
// `outcome.warning`, also when a failure follows; so does a file that shrank during the search,
// once the search is done.
void search_file(const std::filesystem::path& path, const matcher& run_matcher,
                 action& file_action, file_outcome& outcome, const search_options& options = {});

// The same search over the bytes of a whole file already in memory.
void search_bytes(byte_span file, const matcher& run_matcher, action& file_action,
                  file_outcome& outcome, const search_options& options = {});

// The same search, telling the system through `advice` how the file's bytes will be read, and
// reading scattered pieces of it through `reader`.
void search_bytes(byte_span file, const matcher& run_matcher, action& file_action,
                  file_outcome& outcome, const search_options& options,
                  const access_advice& advice, piece_reader& reader);

}  // namespace cuesift
