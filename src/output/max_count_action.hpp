#pragma once

#include <cstdint>
#include <memory>

#include "search/action.hpp"

namespace cuesift {

// Hands on at most `most` matches of each file to the action that shows them. Later matches
// reach an action that shows context as context, as grep shows them after its last match; for
// any other the file's search ends at the last match it takes.
class max_count_action final : public action {
public:
    max_count_action(std::unique_ptr<action> shown, std::uint64_t most);

    bool needs_time() const override { return shown_->needs_time(); }
    bool needs_context() const override { return shown_->needs_context(); }
    void begin_file(const searched_file& file) override;
    void match(const subtitle_event& event) override;
    void context(const subtitle_event& event) override { shown_->context(event); }
    void context_break() override { shown_->context_break(); }
    bool file_done() const override;
    bool run_done() const override { return shown_->run_done(); }
    void end_file(const searched_file& file, const file_outcome& outcome) override;
    void finish() override { shown_->finish(); }

private:
    std::unique_ptr<action> shown_;
    std::uint64_t most_;
    std::uint64_t taken_ = 0;  // matches of the current file handed on
};

}  // namespace cuesift
