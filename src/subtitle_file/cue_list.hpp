#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace subtitle_file {

// One subtitle of a file: when it shows and, in the list's one string, its payload as a muxer
// stores it in a Matroska block.
struct cue {
    std::chrono::nanoseconds start{};
    std::chrono::nanoseconds end{};
    std::size_t payload_offset = 0;
    std::size_t payload_size = 0;
};

// The cues of one file. Their payloads share one string, so a file of many cues costs two
// allocations that grow, not one per cue.
class cue_list {
public:
    // Room for the cues of a text of `text_size` bytes, so that neither store is copied as it
    // grows: payloads are about the text's size, and a cue takes some tens of its bytes.
    void reserve_for(std::size_t text_size);

    // Where the payload of the next cue begins: a parser appends its bytes to `payloads()`, then
    // calls `add` with this mark, or `discard` to take them back.
    std::size_t mark() const noexcept { return payloads_.size(); }
    std::string& payloads() noexcept { return payloads_; }
    const std::string& payloads() const noexcept { return payloads_; }
    void add(std::chrono::nanoseconds start, std::chrono::nanoseconds end, std::size_t mark);
    void discard(std::size_t mark) { payloads_.resize(mark); }

    // Start-time order, cues of the same start kept in file order, as a muxer stores them.
    void sort_by_start();

    const std::vector<cue>& cues() const noexcept { return cues_; }
    std::string_view payload(const cue& c) const noexcept {
        return std::string_view(payloads_).substr(c.payload_offset, c.payload_size);
    }

private:
    std::vector<cue> cues_;
    std::string payloads_;
};

}  // namespace subtitle_file
