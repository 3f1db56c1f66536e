#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "file/mapped_file.hpp"
#include "file/piece_reader.hpp"

namespace cuesift {

// Copies pieces of one mapped file into one buffer reused from read to read, without touching
// the mapping's pages; pieces given to it lie inside its mapping. Each read runs on to the end of
// the 4 KiB page the piece ends in, which the system reads whole anyway: a later piece that lies
// in what was read (a subtitle block of one track is often stored just after the same cue's block
// of another) costs no system call. The buffer grows to the largest piece read: callers bound the
// pieces they ask for.
class mapped_file_reader final : public piece_reader {
public:
    explicit mapped_file_reader(const mapped_file& file) noexcept : file_(file) {}

    byte_span read(byte_span piece) override;

private:
    const mapped_file& file_;
    std::vector<std::uint8_t> buffer_;
    const std::uint8_t* buffered_ = nullptr;  // where the buffer's bytes lie in the mapping
    std::size_t buffered_size_ = 0;
};

}  // namespace cuesift
