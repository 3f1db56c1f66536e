#pragma once

#include <filesystem>
#include <system_error>

namespace cuesift {

// type_of_path for the entry `name` of an open folder, as fstatat reaches it.
std::filesystem::file_type type_at(int folder, const char* name, std::error_code& error) noexcept;

}  // namespace cuesift
