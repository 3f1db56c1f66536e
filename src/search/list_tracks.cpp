/*
 * Builds a source_input from a mapped file or from bytes in memory and lets the file's kind list
 * the tracks. Both overloads meet in list_input, which passes each track straight on to the
 * action.
 */
#include "search/list_tracks.hpp"

#include "file/mapped_file.hpp"
#include "file/mapped_file_advice.hpp"
#include "file/mapped_file_reader.hpp"
#include "search/file_name_text.hpp"
#include "search/subtitle_sources.hpp"

namespace cuesift {
namespace {

void list_input(const source_input& input, action& file_action, const source_options& options) {
    kind_of(input).list_tracks(input, options,
                               [&](const listed_track& listed) { file_action.track(listed); });
}

}  // namespace

void list_tracks(const std::filesystem::path& path, action& file_action,
                 const source_options& options) {
    // Declared before the reader made from it, so that the mapping is destroyed last.
    const mapped_file file(path);
    mapped_file_reader reader(file);
    list_input({file.bytes(), mapped_file_advice(file), reader, file_name_text(path)}, file_action,
               options);
}

void list_tracks(byte_span file, action& file_action, const source_options& options) {
    in_place_reader reader;
    list_input({file, no_access_advice(), reader, {}}, file_action, options);
}

}  // namespace cuesift
