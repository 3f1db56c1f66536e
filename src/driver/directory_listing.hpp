#pragma once

#include <filesystem>
#include <memory>
#include <system_error>

namespace cuesift {

// The entries of one directory, but "." and "..", in the order the system lists them. The
// directory is read through its own handle and each entry's type asked relative to it, so a
// directory of any depth is listed, whatever the length of its path.
class directory_listing {
public:
    // Sets `error` when the directory cannot be opened; next() then lists nothing.
    directory_listing(const std::filesystem::path& path, std::error_code& error);
    ~directory_listing();
    directory_listing(const directory_listing&) = delete;
    directory_listing& operator=(const directory_listing&) = delete;

    // The name of the next entry; false at the end, with `error` set when reading the listing
    // failed.
    bool next(std::filesystem::path& name, std::error_code& error);

    // The type of the entry `name` of this directory, as type_of_path tells it.
    std::filesystem::file_type type_of(const std::filesystem::path& name,
                                       std::error_code& error) const noexcept;

private:
    struct state;
    std::unique_ptr<state> state_;
};

}  // namespace cuesift
