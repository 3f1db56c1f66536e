#include "mp4/track_listing.hpp"

#include "mp4/movie.hpp"
#include "mp4/top_level_boxes.hpp"
#include "mp4/track_treatment.hpp"

namespace mp4 {

void list_tracks(const cuesift::source_input& input, const cuesift::source_options& options,
                 const cuesift::track_lister& each) {
    // Only the pages the top-level headers and the tracks' headers lie in: the system's read-ahead
    // would fetch megabytes of video and of its tables.
    input.advice.read_sparsely();
    const movie movie = read_movie(find_moov(input.bytes, input.reader), movie_tracks::every);
    for (const movie_track& track : movie.tracks) {
        const cuesift::subtitle_track shown = shown_track(track);
        const bool picked = options.tracks.chooses(shown);
        each({&shown, track_type(track), treatment_of(track, picked), picked});
    }
}

}  // namespace mp4
