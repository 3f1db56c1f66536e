#pragma once

#include <cstdint>

#include "search/action.hpp"

namespace cuesift {

// Counts the matching subtitles of each file and writes "Found N matches." when the file ends,
// after its error line when it failed.
class count_action final : public action {
public:
    bool needs_time() const override { return false; }
    void begin_file(const searched_file& file) override;
    void match(const subtitle_event& event) override;
    // Throws output_error when the write fails.
    void end_file(const searched_file& file, const file_outcome& outcome) override;

    std::uint64_t count() const { return count_; }

private:
    std::uint64_t count_ = 0;
};

}  // namespace cuesift
