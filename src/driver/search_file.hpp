#pragma once

#include <filesystem>
#include <memory>

#include "matching/action.hpp"
#include "matching/matcher.hpp"
#include "matroska/byte_span.hpp"

namespace cuesift {

// Searches every subtitle frame of one Matroska or WebM file, handing each match to `file_action`.
// Reports nothing itself: a failure leaves as an exception, after the matches found so far; so
// does a file that shrank during the search, once the walk is done.
void search_file(const std::filesystem::path& path,
                 const std::shared_ptr<const matcher>& run_matcher,
                 const std::shared_ptr<action>& file_action);

// The same search over the bytes of a whole file already in memory; the frames handed to the
// action point into `file`.
void search_document(matroska::byte_span file, const matcher& run_matcher, action& file_action);

}  // namespace cuesift
