#pragma once

#include <cstdint>

#include "matching/action.hpp"

namespace cuesift {

// Counts the matching subtitles of one file and writes "Found N matches." when released.
class count_action final : public action {
public:
    count_action() = default;
    count_action(const count_action&) = delete;
    count_action& operator=(const count_action&) = delete;
    // A failed write is reported on standard error here, since a destructor cannot pass it on;
    // the output module remembers it for the run's exit status.
    ~count_action() override;

    void apply(std::string text, const matroska::frame& frame, match_span span) override;

    std::uint64_t count() const { return count_; }

private:
    std::uint64_t count_ = 0;
};

}  // namespace cuesift
