#pragma once

#include <filesystem>
#include <string>

namespace cuesift {

// The file's final name as UTF-8, for what a name may say of its subtitles; empty when the
// system's name has no such form.
std::string file_name_text(const std::filesystem::path& path);

}  // namespace cuesift
