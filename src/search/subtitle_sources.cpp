#include "search/subtitle_sources.hpp"

#include <cstdint>
#include <stdexcept>

#include "matroska/source/document_source.hpp"
#include "matroska/source/track_listing.hpp"
#include "mp4/movie_source.hpp"
#include "mp4/track_listing.hpp"
#include "subtitle_file/subtitle_file_source.hpp"
#include "sup_file/sup_source.hpp"

namespace cuesift {
namespace {

// Every kind of file searched, each telling its own files from their first bytes.
constexpr source_kind kinds[] = {
    {matroska::claims, matroska::open_subtitles, matroska::list_tracks},
    {mp4::claims, mp4::open_subtitles, mp4::list_tracks},
    {sup_file::claims, sup_file::open_subtitles, sup_file::list_tracks},
    {subtitle_file::claims, subtitle_file::open_subtitles, subtitle_file::list_tracks},
};

// Enough for any kind's signature: a subtitle file's may follow a byte-order mark, blank lines
// and a number line, in UTF-16.
constexpr std::uint64_t first_bytes_size = 1024;

}  // namespace

const source_kind& kind_of(const source_input& input) {
    // Read as a piece, so that the mapping's pages are not touched before a source gives advice.
    const byte_span first_bytes = input.reader.read(input.bytes.first(first_bytes_size));
    for (const source_kind& kind : kinds) {
        if (kind.claims(first_bytes)) return kind;
    }
    // Matroska was long the only kind: a file of none says so as it always did.
    throw std::runtime_error("Not a matroska file!");
}

std::unique_ptr<subtitle_source> open_subtitle_source(const source_input& input,
                                                      const source_options& options) {
    return kind_of(input).open(input, options);
}

}  // namespace cuesift
