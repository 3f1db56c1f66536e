/*
 * Makes a test's folder under the system's temporary folder and removes it, contents included, on
 * destruction.
 */
#include "support/temporary_folder.hpp"

#include <stdlib.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace cuesift::testing {

temporary_folder::temporary_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "cuesift-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so pattern then holds the folder's name.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    }
    path_ = pattern;
}

temporary_folder::~temporary_folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace cuesift::testing
