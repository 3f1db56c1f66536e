/*
 * Lists a directory through a Windows find search, whose opening call already delivers the first
 * entry. The constructor keeps that entry in the state with found_waiting set, and next() hands it
 * out before asking for more. type_of() does not use the search: it joins the name to the stored
 * directory and asks by path.
 */
#include "driver/directory_listing.hpp"

#include <windows.h>

#include <string>

#include "driver/path_status.hpp"
#include "file/long_path_windows.hpp"

namespace cuesift {

struct directory_listing::state {
    std::filesystem::path directory;
    HANDLE search = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW found{};
    bool found_waiting = false;  // the entry FindFirstFileExW gave, not yet handed out
};

namespace {

std::error_code last_system_error() {
    return {static_cast<int>(::GetLastError()), std::system_category()};
}

bool is_dot_or_dot_dot(const wchar_t* name) {
    return std::wstring_view(name) == L"." || std::wstring_view(name) == L"..";
}

}  // namespace

directory_listing::directory_listing(const std::filesystem::path& path, std::error_code& error)
    : state_(std::make_unique<state>()) {
    error.clear();
    state_->directory = path;
    // The search takes a pattern rather than a folder, so `C:\subs` becomes `C:\subs\*` before
    // system_path converts it.
    const std::wstring pattern = system_path(path / L"*");
    state_->search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &state_->found,
                                        FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (state_->search != INVALID_HANDLE_VALUE) {
        state_->found_waiting = true;
    } else if (::GetLastError() != ERROR_FILE_NOT_FOUND) {  // that one: a folder without entries
        error = last_system_error();
    }
}

directory_listing::~directory_listing() {
    if (state_->search != INVALID_HANDLE_VALUE) ::FindClose(state_->search);
}

bool directory_listing::next(std::filesystem::path& name, std::error_code& error) {
    error.clear();
    if (state_->search == INVALID_HANDLE_VALUE) return false;
    for (;;) {
        // A waiting entry short-circuits FindNextFileW, which would overwrite it unread.
        if (!state_->found_waiting && !::FindNextFileW(state_->search, &state_->found)) {
            if (::GetLastError() != ERROR_NO_MORE_FILES) error = last_system_error();
            return false;
        }
        // Cleared before the dot test, or `continue` would meet the same entry forever. With `.`,
        // `..` and `a.srt` in that order, the first call passes over two entries and returns
        // `a.srt`.
        state_->found_waiting = false;
        if (is_dot_or_dot_dot(state_->found.cFileName)) continue;
        name = state_->found.cFileName;
        return true;
    }
}

std::filesystem::file_type directory_listing::type_of(const std::filesystem::path& name,
                                                      std::error_code& error) const noexcept {
    return type_of_path(state_->directory / name, error);
}

}  // namespace cuesift
