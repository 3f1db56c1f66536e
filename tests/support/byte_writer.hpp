#pragma once

// The byte building the format writers share (ebml_writer.hpp, mp4_writer.hpp): a file is bytes
// made of parts put one after another.

#include <cstdint>
#include <vector>

namespace byte_writer {

using bytes = std::vector<std::uint8_t>;

inline void append_all(bytes&) {}
template <class... Rest>
void append_all(bytes& out, const bytes& first, const Rest&... rest) {
    out.insert(out.end(), first.begin(), first.end());
    append_all(out, rest...);
}

// Concatenation.
template <class... Parts>
bytes cat(const Parts&... parts) {
    bytes out;
    append_all(out, parts...);
    return out;
}

}  // namespace byte_writer
