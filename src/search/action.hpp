#pragma once

#include "search/subtitle_event.hpp"

namespace cuesift {

// What the run does with what the search finds: told when a file begins, of each matching
// subtitle, when the file ends (searched, or failed with its message) and when the run is done.
class action {
public:
    virtual ~action() = default;

    // Whether match events must carry their presentation time. The search works a time out only
    // for such actions, since that can fail on a damaged file where a count would not.
    virtual bool needs_time() const = 0;

    virtual void begin_file(const searched_file&) {}
    virtual void match(const subtitle_event& event) = 0;
    virtual void end_file(const searched_file&, const file_outcome&) {}
    virtual void finish() {}
};

}  // namespace cuesift
