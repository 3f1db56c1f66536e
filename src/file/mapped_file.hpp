#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "file/byte_span.hpp"

namespace cuesift {

// The read-only memory mapping of one input file. Move-only; the bytes live as long as it does.
// A file that shrinks while it is mapped does not end the program: reads past its new end see
// zeros, and check_unchanged reports it afterwards.
class mapped_file {
public:
    // Wide enough for a POSIX descriptor, a mapping address or a Windows HANDLE.
    using native_handle = std::intptr_t;
    static constexpr native_handle invalid_handle = -1;

    mapped_file() noexcept = default;
    // Opens and maps the whole file; throws std::system_error, leaving nothing open.
    explicit mapped_file(const std::filesystem::path& path);
    mapped_file(mapped_file&& other) noexcept;
    mapped_file& operator=(mapped_file&& other) noexcept;
    mapped_file(const mapped_file&) = delete;
    mapped_file& operator=(const mapped_file&) = delete;
    ~mapped_file() { unmap(); }

    // Maps length bytes (0: up to the end) from offset of a file the caller keeps open. On failure
    // the object is left exactly as it was.
    void map(native_handle file_handle, std::uint64_t offset, std::uint64_t length,
             std::error_code& error) noexcept;
    // Releases the view and, when owned, the file; back to the empty state.
    void unmap() noexcept;

    const std::uint8_t* data() const noexcept { return data_; }
    std::uint64_t size() const noexcept { return size_; }
    std::uint64_t mapped_length() const noexcept { return mapped_length_; }
    byte_span bytes() const noexcept { return {data_, size_}; }

    // Copies length bytes from offset (both cut to the mapped bytes) into `into` with the system's
    // read call: the pages are not mapped into the process, which for a few scattered pieces of a
    // big file costs less than a page fault each. Bytes the file no longer holds read as zeros,
    // as through the mapping, and check_unchanged reports them.
    void copy(std::uint64_t offset, std::uint8_t* into, std::size_t length) const noexcept;

    // Advice on how the bytes will be read, for a file not yet in memory. False when the system
    // refused it, which changes nothing else: the bytes read stay the same.
    bool advise_random() const noexcept;  // fetch only the pages read, nothing around them
    bool advise_normal() const noexcept;  // the system's usual reading ahead
    // Start fetching length bytes from offset (both cut to the mapped bytes).
    bool will_need(std::uint64_t offset, std::uint64_t length) const noexcept;
    // Throws std::runtime_error when a read of this mapping or a copy fell past the end of the
    // file, which shrank after it was mapped: what was read there was zeros, not the file.
    void check_unchanged() const;
    // Whether every page of length bytes from offset is in memory; false when it cannot be told.
    bool resident(std::uint64_t offset, std::uint64_t length) const noexcept;

private:
    void take(mapped_file& other) noexcept;

    // The platform's part. Closes the view, the mapping and, when owned, the file.
    void release() noexcept;
    // Whether a read of the view fell past the end of the file.
    bool read_past_end() const noexcept;
    // Reads up to length bytes at offset of the file; how many were read, 0 at its end or on failure.
    static std::size_t read_at(native_handle file, std::uint64_t offset, std::uint8_t* into,
                               std::size_t length) noexcept;

    const std::uint8_t* data_ = nullptr;
    std::uint64_t size_ = 0;
    std::uint64_t mapped_length_ = 0;
    std::uint64_t file_offset_ = 0;  // of the first byte
    native_handle file_handle_ = invalid_handle;
    native_handle mapping_handle_ = invalid_handle;
    bool owns_file_handle_ = false;
    int watch_slot_ = -1;  // where the platform watches this mapping for reads past the end
    mutable bool copy_fell_short_ = false;
};

}  // namespace cuesift
