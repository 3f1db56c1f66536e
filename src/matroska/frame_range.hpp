#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

#include "matroska/frame.hpp"

namespace matroska {

// A cursor over the frames of a Segment in stored order. Copies walk on independently; a frame
// it hands out is valid until it advances.
class frame_iterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = frame;
    using difference_type = std::ptrdiff_t;
    using pointer = const frame*;
    using reference = const frame&;

    frame_iterator() noexcept = default;  // the end
    // Walks at once to the first frame.
    frame_iterator(const document* owner, byte_span segment_data);

    reference operator*() const noexcept { return *current_; }
    pointer operator->() const noexcept { return &*current_; }
    frame_iterator& operator++();
    frame_iterator operator++(int) {
        frame_iterator before = *this;
        ++*this;
        return before;
    }

    // Equal to the end exactly when there is no frame; otherwise frames compare.
    friend bool operator==(const frame_iterator& a, const frame_iterator& b) noexcept {
        if (!a.current_ || !b.current_) return a.current_.has_value() == b.current_.has_value();
        return *a.current_ == *b.current_;
    }

private:
    bool next_block();
    bool enter_next_cluster();

    const document* document_ = nullptr;
    byte_span segment_rest_;
    byte_span cluster_rest_;
    byte_span block_rest_;
    element cluster_;
    bool cluster_of_unknown_size_ = false;
    std::vector<std::uint64_t> lace_sizes_;  // reused from block to block
    block_header header_;
    std::uint16_t frame_count_ = 0;
    std::uint16_t lace_counter_ = 0;
    std::optional<std::uint64_t> fixed_frame_size_;
    std::optional<frame> current_;
};

// Every frame of a document, for range-for.
class frame_range {
public:
    frame_range(const document* owner, byte_span segment_data) : cursor_(owner, segment_data) {}
    frame_iterator begin() const { return cursor_; }
    frame_iterator end() const noexcept { return {}; }

private:
    frame_iterator cursor_;
};

}  // namespace matroska
