#include "matroska/source/track_listing.hpp"

#include "matroska/document.hpp"
#include "matroska/source/track_treatment.hpp"

namespace matroska {

void list_tracks(const cuesift::source_input& input, const cuesift::source_options& options,
                 const cuesift::track_lister& each) {
    // Only the pages the head and the Tracks lie in: the system's read-ahead would fetch
    // megabytes of video.
    input.advice.read_sparsely();
    document document(input.bytes);
    for (const document_track& track : document.tracks()) {
        const cuesift::subtitle_track shown = cuesift::shown_track(track);
        const bool picked = options.tracks.chooses(shown);
        each({&shown, track.type, cuesift::treatment_of(track, picked, options.read_image_text != nullptr), picked});
    }
}

}  // namespace matroska
