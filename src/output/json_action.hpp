#pragma once

#include <chrono>
#include <cstdint>

#include "output/json_values.hpp"
#include "search/action.hpp"

namespace cuesift {

// Writes JSON Lines on standard output, shaped like ripgrep's --json messages: "begin" before a
// file's first match or context, one "match" per match and one "context" per subtitle shown
// around one, "end" with the file's statistics, "error" for a file that failed, and a final
// "summary" for the run. Paths and texts are arbitrary data: {"text": ...} when valid UTF-8,
// else {"bytes": base64}.
class json_action final : public action {
public:
    // Every message, or (for counts) only each file's "end", its "error" and the "summary".
    enum class messages { all, totals };

    explicit json_action(messages written);

    bool needs_time() const override { return written_ == messages::all; }
    void begin_file(const searched_file& file) override;
    // These throw output_error when the write fails.
    void match(const subtitle_event& event) override;
    void context(const subtitle_event& event) override;
    void end_file(const searched_file& file, const file_outcome& outcome) override;
    void finish() override;

private:
    using clock = std::chrono::steady_clock;

    void write_subtitle(const char* type, const subtitle_event& event, const match_span* match);

    messages written_;
    clock::time_point run_start_;
    clock::time_point file_start_;
    json path_;
    bool begun_ = false;
    std::uint64_t file_matches_ = 0;
    std::uint64_t searches_ = 0;
    std::uint64_t searches_with_match_ = 0;
    std::uint64_t matches_ = 0;
    std::chrono::nanoseconds searching_{};  // the files' elapsed times added up
};

}  // namespace cuesift
