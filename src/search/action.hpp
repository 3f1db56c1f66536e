#pragma once

#include "source/listed_track.hpp"
#include "search/subtitle_event.hpp"

namespace cuesift {

// What the run does with what the search finds: told when a file begins, of each matching
// subtitle, of each subtitle chosen to be shown around a match, when the file ends (searched, or
// failed with its message) and when the run is done. A run that lists tracks instead tells of each
// track of a file, and of no subtitle.
class action {
public:
    virtual ~action() = default;

    // Whether events must carry their presentation times. The search works a time out only for
    // such actions, since that can fail on a damaged file where a count would not.
    virtual bool needs_time() const = 0;

    virtual void begin_file(const searched_file&) {}
    virtual void match(const subtitle_event&) {}
    // A subtitle that did not match, chosen to be shown around a match.
    virtual void context(const subtitle_event&) {}
    // Subtitles were left out between the last one shown and the next (grep's "--").
    virtual void context_break() {}
    // One track of the file, in stored order, when the run lists tracks (--list-tracks).
    virtual void track(const listed_track&) {}
    // Whether the action has all it wants of the current file: the search of it stops there.
    virtual bool file_done() const { return false; }
    // Whether the action has all it wants of the run: no further file is searched.
    virtual bool run_done() const { return false; }
    virtual void end_file(const searched_file&, const file_outcome&) {}
    virtual void finish() {}
};

}  // namespace cuesift
