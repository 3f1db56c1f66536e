#pragma once

#include <filesystem>
#include <string>

namespace cuesift {

// A path in the form Windows' file calls take at any length. Past MAX_PATH they need the whole
// path behind the \\?\ prefix (with \\?\UNC\ for a share), which they then take as it is, up to
// the 32,767 characters of the system's own limit: the path is made whole (absolute, separators
// as \, no . or ..) first. A shorter path is handed on unchanged.
std::wstring system_path(const std::filesystem::path& path);

}  // namespace cuesift
