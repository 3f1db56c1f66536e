#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace cuesift {

// A non-owning, read-only view of contiguous bytes, normally inside a mapped file.
class byte_span {
public:
    constexpr byte_span() noexcept = default;
    constexpr byte_span(const std::uint8_t* data, std::uint64_t size) noexcept
        : data_(data), size_(size) {}

    constexpr const std::uint8_t* data() const noexcept { return data_; }
    constexpr std::uint64_t size() const noexcept { return size_; }
    constexpr bool empty() const noexcept { return size_ == 0; }
    constexpr std::uint8_t operator[](std::uint64_t i) const noexcept { return data_[i]; }

    // The first n bytes (all of them when n is larger).
    constexpr byte_span first(std::uint64_t n) const noexcept {
        return {data_, std::min(n, size_)};
    }
    // Everything after the first n bytes (nothing when n is larger).
    constexpr byte_span drop(std::uint64_t n) const noexcept {
        n = std::min(n, size_);
        return {data_ == nullptr ? nullptr : data_ + n, size_ - n};
    }
    std::string_view chars() const noexcept {
        return {reinterpret_cast<const char*>(data_), static_cast<std::size_t>(size_)};
    }

private:
    const std::uint8_t* data_ = nullptr;
    std::uint64_t size_ = 0;
};

}  // namespace cuesift
