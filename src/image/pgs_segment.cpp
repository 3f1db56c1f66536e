/*
 * Splits the first segment off a span, checking its claimed size first, so that a false return
 * leaves both arguments unchanged.
 */
#include "image/pgs_segment.hpp"

namespace cuesift {

bool next_pgs_segment(byte_span& rest, pgs_segment& out) noexcept {
    if (rest.size() < 3) return false;
    const std::uint32_t size = pgs_u16(rest, 1);
    if (rest.size() - 3 < size) return false;
    out.kind = rest[0];
    out.data = rest.drop(3).first(size);
    rest = rest.drop(3 + std::uint64_t{size});
    return true;
}

}  // namespace cuesift
