/*
 * Holds what the systems share of a mapping's life: moving, emptying, copying and the final check,
 * on top of the platform's release, read_at and read_past_end. Moves and unmap both go through
 * take, which empties its source so that handles keep a single owner.
 */
#include "file/mapped_file.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace cuesift {

mapped_file::mapped_file(mapped_file&& other) noexcept { take(other); }

mapped_file& mapped_file::operator=(mapped_file&& other) noexcept {
    if (this != &other) {
        // Must come before take, which overwrites the handles without closing them.
        unmap();
        take(other);
    }
    return *this;
}

void mapped_file::take(mapped_file& other) noexcept {
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_length_ = std::exchange(other.mapped_length_, 0);
    file_offset_ = std::exchange(other.file_offset_, 0);
    file_handle_ = std::exchange(other.file_handle_, invalid_handle);
    mapping_handle_ = std::exchange(other.mapping_handle_, invalid_handle);
    owns_file_handle_ = std::exchange(other.owns_file_handle_, false);
    watch_slot_ = std::exchange(other.watch_slot_, -1);
    copy_fell_short_ = std::exchange(other.copy_fell_short_, false);
}

void mapped_file::unmap() noexcept {
    if (file_handle_ == invalid_handle) return;
    release();
    // Its destructor calls unmap too, which returns at once on the invalid handle.
    mapped_file empty;
    take(empty);  // every field back to its empty value
}

void mapped_file::copy(std::uint64_t offset, std::uint8_t* into,
                       std::size_t length) const noexcept {
    if (offset >= size_) return;
    // With size_ 100, offset 90 and length 20, 10 bytes are wanted; the rest of `into` stays
    // untouched.
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(length, size_ - offset));
    std::size_t done = 0;
    while (done < wanted) {
        // One read may return less than asked, so the loop goes on from `done`.
        const std::size_t got =
            read_at(file_handle_, file_offset_ + offset + done, into + done, wanted - done);
        if (got == 0) break;
        done += got;
    }
    if (done < wanted) {
        std::fill(into + done, into + wanted, std::uint8_t{0});
        copy_fell_short_ = true;
    }
}

void mapped_file::check_unchanged() const {
    if (copy_fell_short_ || read_past_end()) {
        throw std::runtime_error("The file changed while it was searched");
    }
}

}  // namespace cuesift
