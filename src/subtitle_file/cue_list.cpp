#include "subtitle_file/cue_list.hpp"

#include <algorithm>

#include "subtitle_file/memory_backing.hpp"

namespace subtitle_file {
namespace {

// A cue takes some tens of the text's bytes, seldom fewer than this many...
constexpr std::size_t usual_text_bytes_per_cue = 48;
// ...and never fewer than this many: a timing line "0:0:0,0-->0:0:0,1" and a letter.
constexpr std::size_t fewest_text_bytes_per_cue = 16;

}  // namespace

void cue_list::reserve_for_text() {
    reserve(text_.size() / usual_text_bytes_per_cue + 1);
}

void cue_list::reserve(std::size_t count) {
    cues_.reserve(count);
    // The array is written once, from start to end: its memory in one step.
    back_now(cues_.data() + cues_.size(), (cues_.capacity() - cues_.size()) * sizeof(cue));
}

void cue_list::take_through(std::string_view line) noexcept {
    const auto end = static_cast<std::size_t>(line.data() + line.size() - text_.data());
    if (building_.size == 0) building_.offset = static_cast<std::size_t>(line.data() - text_.data());
    building_.size = end - building_.offset;
}

void cue_list::append(std::string_view piece) {
    if (building_.size == 0) building_.offset = reach();
    store_.append(piece);
    building_.size += piece.size();
}

void cue_list::add(std::chrono::nanoseconds start, std::chrono::nanoseconds end) {
    building_.start = start;
    building_.end = end;
    add(building_);
    building_.size = 0;
}

void cue_list::add(const cue& c) {
    if (cues_.size() == cues_.capacity()) {
        // Twice the room, but no more than the text can fill, so the array stays within twice
        // the text's size.
        const std::size_t most = text_.size() / fewest_text_bytes_per_cue + 1;
        const std::size_t twice = std::max<std::size_t>(cues_.capacity() * 2, 1);
        reserve(most > cues_.size() ? std::min(twice, most) : twice);
    }
    cues_.push_back(c);
}

void cue_list::discard() {
    if (building_.size != 0 && building_.offset >= text_.size()) {
        store_.resize(building_.offset - text_.size());
    }
    building_.size = 0;
}

void cue_list::sort_by_start() {
    // Most files are in order already; the check spares them the sort's buffer.
    const auto by_start = [](const cue& a, const cue& b) { return a.start < b.start; };
    if (std::is_sorted(cues_.begin(), cues_.end(), by_start)) return;
    std::stable_sort(cues_.begin(), cues_.end(), by_start);
}

std::string_view cue_list::bytes(const cue& c) const noexcept {
    if (c.offset < text_.size()) return text_.substr(c.offset, c.size);
    return std::string_view(store_).substr(c.offset - text_.size(), c.size);
}

}  // namespace subtitle_file
