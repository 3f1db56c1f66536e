#include "search/list_tracks.hpp"

#include "file/mapped_file.hpp"
#include "file/mapped_file_advice.hpp"
#include "matroska/document.hpp"
#include "matroska/source/track_treatment.hpp"

namespace cuesift {

void list_tracks(const std::filesystem::path& path, action& file_action,
                 const track_choice& chosen) {
    const cuesift::mapped_file file(path);
    // Only the pages the head and the Tracks lie in: the system's read-ahead would fetch
    // megabytes of video.
    cuesift::mapped_file_advice(file).read_sparsely();
    list_document_tracks(file.bytes(), file_action, chosen);
}

void list_document_tracks(cuesift::byte_span file, action& file_action,
                          const track_choice& chosen) {
    matroska::document document(file);
    for (const matroska::document_track& track : document.tracks()) {
        const subtitle_track shown = shown_track(track);
        const bool picked = chosen.chooses(shown);
        file_action.track({&shown, track.type, treatment_of(track, picked), picked});
    }
}

}  // namespace cuesift
