/*
 * Counts the matches handed on in each file; past the limit, later matches either go on as context
 * or let the file's search stop.
 */
#include "output/max_count_action.hpp"

#include <utility>

namespace cuesift {

max_count_action::max_count_action(std::unique_ptr<action> shown, std::uint64_t most)
    : shown_(std::move(shown)), most_(most) {}

void max_count_action::begin_file(const searched_file& file) {
    taken_ = 0;
    shown_->begin_file(file);
}

void max_count_action::match(const subtitle_event& event) {
    if (taken_ < most_) {
        ++taken_;
        shown_->match(event);
        return;
    }
    if (!shown_->needs_context()) return;
    // Context carries no highlight, so a copy goes on with its span emptied.
    subtitle_event beyond = event;
    beyond.span = match_span{};
    shown_->context(beyond);
}

bool max_count_action::file_done() const {
    // With `most_` 0 and no context wanted, this holds before the first match.
    return shown_->file_done() || (taken_ >= most_ && !shown_->needs_context());
}

void max_count_action::end_file(const searched_file& file, const file_outcome& outcome) {
    shown_->end_file(file, outcome);
}

}  // namespace cuesift
