#include "driver/path_status.hpp"

namespace cuesift {

std::filesystem::file_type type_of_path(const std::filesystem::path& path,
                                        std::error_code& error) noexcept {
    const std::filesystem::file_type type = std::filesystem::status(path, error).type();
    if (type == std::filesystem::file_type::not_found) error.clear();
    return type;
}

}  // namespace cuesift
