#include "support/temporary_folder.hpp"

#include <windows.h>

#include <string>
#include <system_error>

namespace cuesift::testing {

// Windows has no mkdtemp: a name from the process id and a counter, taken only if no folder of
// that name exists yet (CreateDirectoryW fails then, and the next name is tried).
temporary_folder::temporary_folder() {
    static unsigned counter = 0;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::filesystem::path candidate =
            base / ("cuesift-" + std::to_string(::GetCurrentProcessId()) + "-" +
                    std::to_string(counter++) + "-" + std::to_string(::GetTickCount64()));
        if (::CreateDirectoryW(candidate.c_str(), nullptr)) {
            path_ = candidate;
            return;
        }
        if (::GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                            "CreateDirectoryW");
}

temporary_folder::~temporary_folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace cuesift::testing
