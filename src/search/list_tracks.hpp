#pragma once

#include <filesystem>

#include "file/byte_span.hpp"
#include "search/action.hpp"
#include "source/track_choice.hpp"

namespace cuesift {

// Tells `file_action` of every track of one Matroska or WebM file, in stored order, with what a
// search under the same --track and --language choice does with it. Reads the file's head and
// its Tracks, never its blocks. Reports nothing itself: a failure leaves as an exception.
void list_tracks(const std::filesystem::path& path, action& file_action,
                 const track_choice& chosen);

// The same over the bytes of a whole file already in memory.
void list_document_tracks(cuesift::byte_span file, action& file_action,
                          const track_choice& chosen);

}  // namespace cuesift
