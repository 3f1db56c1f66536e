#include "subtitle_file/cue_list.hpp"

#include <algorithm>

namespace subtitle_file {

void cue_list::add(std::chrono::nanoseconds start, std::chrono::nanoseconds end, std::size_t mark) {
    cues_.push_back({start, end, mark, payloads_.size() - mark});
}

void cue_list::reserve_for(std::size_t text_size) {
    payloads_.reserve(text_size);
    cues_.reserve(text_size / 32);
}

void cue_list::sort_by_start() {
    // Most files are in order already; the check spares them the sort's buffer.
    const auto by_start = [](const cue& a, const cue& b) { return a.start < b.start; };
    if (std::is_sorted(cues_.begin(), cues_.end(), by_start)) return;
    std::stable_sort(cues_.begin(), cues_.end(), by_start);
}

}  // namespace subtitle_file
