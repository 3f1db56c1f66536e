#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace subtitle_file {

// One subtitle of a file: when it shows and where, in its list, the bytes its payload is made of
// lie.
struct cue {
    std::chrono::nanoseconds start{};
    std::chrono::nanoseconds end{};
    std::size_t offset = 0;
    std::size_t size = 0;
};

// The cues of one file's text. A cue's bytes are either a stretch of the text, kept as a view of
// it, or bytes the list stores for it in one string shared by all its cues: a file of many cues
// costs one array of cues and no allocation per cue.
class cue_list {
public:
    cue_list() noexcept = default;
    // Cues of `text`, which must outlive the list.
    explicit cue_list(std::string_view text) noexcept : text_(text) {}

    // Room for the cues of the text, so that most files never copy the array as it grows.
    void reserve_for_text();

    // The cue being built takes the text from the first line given up to the end of `line`, a
    // slice of the text after it...
    void take_through(std::string_view line) noexcept;
    // ...or the bytes appended, stored by the list; one cue is built one way only.
    void append(std::string_view piece);
    bool building_empty() const noexcept { return building_.size == 0; }
    // Ends the cue being built, or drops it.
    void add(std::chrono::nanoseconds start, std::chrono::nanoseconds end);
    // Adds a cue whose bytes are a stretch of the text, as a reader found it.
    void add(const cue& c);
    void discard();

    // Start-time order, cues of the same start kept in file order, as a muxer stores them.
    void sort_by_start();

    const std::vector<cue>& cues() const noexcept { return cues_; }
    std::string_view bytes(const cue& c) const noexcept;
    // Where a cue's bytes can lie: the text, then the store.
    std::size_t reach() const noexcept { return text_.size() + store_.size(); }
    // The bytes stored besides the text.
    std::size_t stored_bytes() const noexcept { return store_.size(); }

private:
    void reserve(std::size_t count);

    std::string_view text_;
    std::vector<cue> cues_;
    std::string store_;  // an offset past the text's end points here
    cue building_;
};

}  // namespace subtitle_file
