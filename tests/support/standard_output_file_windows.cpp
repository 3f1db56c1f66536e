/*
 * Captures what the process writes to standard output in a temporary file for the lifetime of one
 * object. Construction creates the file and makes it the standard output handle. written() reads
 * it back through the same handle, and destruction restores the previous one.
 */
#include "support/standard_output_file.hpp"

#include <windows.h>

#include <filesystem>
#include <system_error>

namespace cuesift::testing {

// The program's output goes through the process's standard output handle, asked for at every
// write, so swapping that handle is enough.
struct standard_output_file::state {
    HANDLE file;
    HANDLE saved;
};

standard_output_file::standard_output_file() {
    wchar_t name[MAX_PATH];
    const std::wstring folder = std::filesystem::temp_directory_path().native();
    if (::GetTempFileNameW(folder.c_str(), L"out", 0, name) == 0) {
        throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                                "GetTempFileNameW");
    }
    // GetTempFileNameW with a zero number has already created the file, so CREATE_ALWAYS reopens
    // it emptied. Closing this handle deletes it.
    const HANDLE file = ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                                "CreateFileW");
    }
    state_ = new state{file, ::GetStdHandle(STD_OUTPUT_HANDLE)};
    ::SetStdHandle(STD_OUTPUT_HANDLE, file);
}

standard_output_file::~standard_output_file() {
    ::SetStdHandle(STD_OUTPUT_HANDLE, state_->saved);
    ::CloseHandle(state_->file);
    delete state_;
}

std::string standard_output_file::written() const {
    LARGE_INTEGER end;
    ::GetFileSizeEx(state_->file, &end);
    std::string bytes(static_cast<std::size_t>(end.QuadPart), '\0');
    // Reads from offset 0 wherever writing stopped; reading through to the end leaves the file
    // position there, so later output still appends.
    OVERLAPPED from_start{};
    DWORD read = 0;
    if (!bytes.empty()) {
        ::ReadFile(state_->file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, &from_start);
    }
    bytes.resize(read);
    return bytes;
}

}  // namespace cuesift::testing
