#include "text/utf8.hpp"

#include <cstdint>
#include <cstring>

namespace cuesift {

bool is_valid_utf8(std::string_view bytes) noexcept {
    std::size_t i = 0;
    const std::size_t size = bytes.size();
    constexpr std::uint64_t high_bits = 0x8080808080808080u;
    while (i < size) {
        // ASCII 32 bytes, then 8, at a time: most subtitle text is ASCII. The four words of a run
        // are tested together, which the compiler does in one vector step.
        std::uint64_t words[4];
        if (size - i >= sizeof words) {
            std::memcpy(words, bytes.data() + i, sizeof words);
            if (((words[0] | words[1] | words[2] | words[3]) & high_bits) == 0) {
                i += sizeof words;
                continue;
            }
        }
        if (size - i >= sizeof words[0]) {
            std::memcpy(words, bytes.data() + i, sizeof words[0]);
            if ((words[0] & high_bits) == 0) {
                i += sizeof words[0];
                continue;
            }
        }
        const auto lead = static_cast<std::uint8_t>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        // The range the second byte may take narrows for the leads that could start an overlong
        // form, a surrogate or a code point past U+10FFFF.
        std::uint8_t second_low = 0x80, second_high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) second_low = 0xA0;
            if (lead == 0xED) second_high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) second_low = 0x90;
            if (lead == 0xF4) second_high = 0x8F;
        } else {
            return false;
        }
        if (size - i < length) return false;
        const auto second = static_cast<std::uint8_t>(bytes[i + 1]);
        if (second < second_low || second > second_high) return false;
        for (std::size_t k = 2; k < length; ++k) {
            if ((static_cast<std::uint8_t>(bytes[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

}  // namespace cuesift
