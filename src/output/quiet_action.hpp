#pragma once

#include "search/action.hpp"

namespace cuesift {

// Writes nothing and ends the run at its first match: the answer is the exit status alone.
class quiet_action final : public action {
public:
    bool needs_time() const override { return false; }
    void match(const subtitle_event&) override { matched_ = true; }
    bool file_done() const override { return matched_; }
    bool run_done() const override { return matched_; }

    bool matched() const { return matched_; }

private:
    bool matched_ = false;
};

}  // namespace cuesift
