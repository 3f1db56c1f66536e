#pragma once

#include <filesystem>

#include "file/byte_span.hpp"
#include "search/action.hpp"
#include "source/subtitle_source.hpp"

namespace cuesift {

// Tells `file_action` of every track of one file, in stored order, with what a search under the
// same options does with it, as the file's kind lists them: a Matroska file's from its head and
// its Tracks, never its blocks; a subtitle file's one track. Reports nothing itself: a failure
// leaves as an exception.
void list_tracks(const std::filesystem::path& path, action& file_action,
                 const source_options& options);

// The same over the bytes of a whole file already in memory, which has no name.
void list_tracks(byte_span file, action& file_action, const source_options& options);

}  // namespace cuesift
