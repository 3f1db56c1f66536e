#pragma once

#include <filesystem>
#include <system_error>

namespace cuesift {

// The type of what `path` names, links followed. A path the system says does not exist is
// file_type::not_found, with `error` clear; any other failure to tell sets `error`.
std::filesystem::file_type type_of_path(const std::filesystem::path& path,
                                        std::error_code& error) noexcept;

}  // namespace cuesift
