#pragma once

// What tells one version of a file from another without reading it. Each system has its own:
// file_identity_posix.cpp and file_identity_windows.cpp.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace cuesift {

struct file_identity {
    std::uint64_t size = 0;
    std::int64_t modified_ns = 0;  // the last write, in nanoseconds since the system's epoch
    std::uint64_t device = 0;      // the volume: device number, or the volume serial number
    std::uint64_t index = 0;       // the file on its volume: inode, or the file index
    friend bool operator==(const file_identity&, const file_identity&) = default;
};

// The identity of the file at `path`; nothing when the system cannot tell it.
std::optional<file_identity> file_identity_of(const std::filesystem::path& path) noexcept;

}  // namespace cuesift
