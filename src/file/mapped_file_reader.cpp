#include "file/mapped_file_reader.hpp"

#include <algorithm>

namespace cuesift {
namespace {

// The smallest page size of the systems that map files: a read that stops at a multiple of it
// never reaches into a page that was not needed. A view starts on a page boundary of the file, so
// addresses and file offsets agree on where pages end.
constexpr std::uintptr_t page_size = 4096;

}  // namespace

byte_span mapped_file_reader::read(byte_span piece) {
    if (piece.empty()) return piece;
    const std::uint8_t* const start = piece.data();
    const std::uint8_t* const end = start + piece.size();
    if (start >= buffered_ && end <= buffered_ + buffered_size_) {
        return {buffer_.data() + (start - buffered_), piece.size()};
    }
    const auto last = reinterpret_cast<std::uintptr_t>(end - 1);
    const std::uint8_t* const page_end = end + (page_size - 1 - last % page_size);
    const auto size =
        static_cast<std::size_t>(std::min(page_end, file_.data() + file_.size()) - start);
    if (buffer_.size() < size) buffer_.resize(size);
    file_.copy(static_cast<std::uint64_t>(start - file_.data()), buffer_.data(), size);
    buffered_ = start;
    buffered_size_ = size;
    return {buffer_.data(), piece.size()};
}

}  // namespace cuesift
