#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace cuesift {

// What tells one directory from another however it is reached (through links, at longer paths):
// its device and its file number.
struct directory_identity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    friend bool operator==(const directory_identity&, const directory_identity&) = default;
};

// The identity of the directory at `path`, links followed; nothing when it cannot be told.
std::optional<directory_identity> identity_of(const std::filesystem::path& path) noexcept;

}  // namespace cuesift
