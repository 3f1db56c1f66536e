/*
 * Decodes one run-length coded picture packet at a time. read_controls follows the chain of
 * control sequences and gathers area, colours, field offsets and delays in a controls value;
 * decode() clips the area, charges it to the budget, and draws the runs that nibble_reader feeds
 * it into a luma and an alpha plane. Damaged controls or runs are counted and whatever was read is
 * still used, but without an area or field offsets, or with too little budget left, there is no
 * picture. Budget and damage count carry over from packet to packet.
 */
#include "image/vobsub_decoder.hpp"

#include <algorithm>
#include <array>

#include "image/picture_units.hpp"

namespace cuesift {

namespace {

// Control commands.
constexpr std::uint8_t forced_start_display = 0x00;
constexpr std::uint8_t start_display = 0x01;
constexpr std::uint8_t stop_display = 0x02;
constexpr std::uint8_t set_colour = 0x03;
constexpr std::uint8_t set_contrast = 0x04;
constexpr std::uint8_t set_area = 0x05;
constexpr std::uint8_t set_field_offsets = 0x06;
constexpr std::uint8_t change_colour_contrast = 0x07;
constexpr std::uint8_t end_of_commands = 0xFF;

// Control delays count 1024 ticks of the 90 kHz clock.
std::chrono::nanoseconds delay_time(std::uint32_t delay) noexcept {
    return ticks_90khz(std::uint64_t{delay} * 1024);
}

std::uint32_t u16(byte_span data, std::uint64_t at) noexcept {
    return static_cast<std::uint32_t>(data[at]) << 8 | data[at + 1];
}

// What the control sequences of one packet set.
struct controls {
    // Kept as raw delays; the first start and the first stop win, while the settings below take
    // the last value read.
    std::optional<std::uint32_t> start_delay, stop_delay;
    std::array<std::uint8_t, 4> colour{}, contrast{};  // background, text, outline, rim
    std::optional<std::array<std::uint32_t, 4>> area;  // x1, x2, y1, y2, inclusive
    std::optional<std::array<std::uint32_t, 2>> field_offset;  // top, bottom
    bool damaged = false;
};

// Four 4-bit values stored highest index first: e2 e1 | pattern background.
std::array<std::uint8_t, 4> nibbles(byte_span data, std::uint64_t at) noexcept {
    // The bytes 0x32 0x10 give {0, 1, 2, 3}, so that a pixel's 2-bit code can index the result
    // directly.
    return {static_cast<std::uint8_t>(data[at + 1] & 15), static_cast<std::uint8_t>(data[at + 1] >> 4),
            static_cast<std::uint8_t>(data[at] & 15), static_cast<std::uint8_t>(data[at] >> 4)};
}

// The commands of one sequence from at; false when they run out of the packet.
bool read_commands(byte_span packet, std::uint64_t at, std::uint32_t delay, controls& out) {
    const std::uint64_t size = packet.size();
    while (at < size) {
        const std::uint8_t command = packet[at++];
        const auto need = [&](std::uint64_t n) { return size - at >= n; };
        switch (command) {
            case forced_start_display:
            case start_display:
                if (!out.start_delay) out.start_delay = delay;
                break;
            case stop_display:
                if (!out.stop_delay) out.stop_delay = delay;
                break;
            case set_colour:
                if (!need(2)) return false;
                out.colour = nibbles(packet, at);
                at += 2;
                break;
            case set_contrast:
                if (!need(2)) return false;
                out.contrast = nibbles(packet, at);
                at += 2;
                break;
            case set_area:
                if (!need(6)) return false;
                // Two 12-bit values share three bytes: 00 02 CF gives x1 = 0 and x2 = 0x2CF = 719.
                out.area = std::array<std::uint32_t, 4>{
                    std::uint32_t{packet[at]} << 4 | packet[at + 1] >> 4,
                    std::uint32_t{packet[at + 1] & 15u} << 8 | packet[at + 2],
                    std::uint32_t{packet[at + 3]} << 4 | packet[at + 4] >> 4,
                    std::uint32_t{packet[at + 4] & 15u} << 8 | packet[at + 5]};
                at += 6;
                break;
            case set_field_offsets:
                if (!need(4)) return false;
                out.field_offset = std::array<std::uint32_t, 2>{u16(packet, at), u16(packet, at + 2)};
                at += 4;
                break;
            case change_colour_contrast:  // its own size first, which counts itself
                // A size below 2 would not even cover its own field. One that runs past the packet
                // ends the loop, which returns false.
                if (!need(2) || u16(packet, at) < 2) return false;
                at += u16(packet, at);
                break;
            case end_of_commands: return true;
            default: return false;
        }
    }
    return false;
}

// The control sequences, each at a later offset than the one before, so that a loop of
// offsets ends.
controls read_controls(byte_span packet, std::uint32_t first) {
    controls out;
    std::uint64_t at = first;
    while (true) {
        // A sequence opens with 4 bytes, its delay and the offset of the next. The size is tested
        // first because the subtraction would wrap on a shorter packet.
        if (packet.size() < 4 || at > packet.size() - 4) {
            out.damaged = true;
            break;
        }
        const std::uint32_t delay = u16(packet, at), next = u16(packet, at + 2);
        if (!read_commands(packet, at + 4, delay, out)) out.damaged = true;
        // The last sequence points at itself or backwards, which is not damage. A sequence with
        // bad commands does not stop the walk, since its next offset was read before them.
        if (next <= at) break;
        at = next;
    }
    return out;
}

// Reads 4-bit values from a field's codes.
class nibble_reader {
public:
    nibble_reader(byte_span data, std::uint64_t at) noexcept : data_(data), at_(at * 2) {}
    bool next(std::uint32_t& out) noexcept {
        if (at_ / 2 >= data_.size()) return false;
        const std::uint8_t byte = data_[at_ / 2];
        // The high half of a byte comes first.
        out = (at_ % 2 == 0) ? byte >> 4 : byte & 15u;
        ++at_;
        return true;
    }
    void align() noexcept { at_ += at_ % 2; }

private:
    byte_span data_;
    std::uint64_t at_;  // in nibbles
};

}  // namespace

std::optional<image_subtitle> vobsub_decoder::decode(byte_span packet, std::chrono::nanoseconds time,
                                                     std::optional<std::chrono::nanoseconds> duration) {
    budget_.add_input(packet.size());
    if (packet.size() < 4) {
        ++damaged_;
        return std::nullopt;
    }
    const std::uint32_t size = u16(packet, 0);
    // Bytes past the size the packet states are dropped without counting as damage; a packet
    // shorter than it states is counted and decoded as far as it goes.
    if (size < packet.size()) {
        packet = packet.first(size);
    } else if (size > packet.size()) {
        ++damaged_;
    }
    const controls c = read_controls(packet, u16(packet, 2));
    if (c.damaged) ++damaged_;
    if (!c.area || !c.field_offset) {
        // Damaged controls were counted just above, so only sound ones that lack an area or
        // offsets are counted here.
        if (!c.damaged) ++damaged_;
        return std::nullopt;
    }
    const auto [x1, x2, y1, y2] = *c.area;
    // What shows of the area on the video.
    const std::uint32_t right = std::min({x2 + 1, settings_.width, x1 + picture_size_limit});
    // The last line is inclusive, hence y2 + 1: y1 = 400 and y2 = 499 on a video 480 high give
    // bottom = 480, so 80 lines are kept. The third value caps the size wherever the picture
    // starts.
    const std::uint32_t bottom = std::min({y2 + 1, settings_.height, y1 + picture_size_limit});
    // Catches an area that lies off the video or ends before it starts, and keeps the subtractions
    // below from wrapping.
    if (x1 >= right || y1 >= bottom) {
        ++damaged_;
        return std::nullopt;
    }
    const std::uint32_t width = right - x1, height = bottom - y1;
    // Charged before the planes are allocated, so that a refused picture costs no memory.
    if (!budget_.spend(std::uint64_t{width} * height)) {
        ++damaged_;
        return std::nullopt;
    }
    // The codes describe lines of the full stored width, so runs are measured against it even when
    // only the first width pixels are kept.
    const std::uint32_t stored_width = x2 + 1 - x1;

    std::array<std::uint8_t, 4> luma{}, alpha{};
    for (std::size_t i = 0; i < 4; ++i) {
        luma[i] = settings_.custom ? settings_.custom_luma[i] : settings_.palette[c.colour[i]];
        // Contrast runs from 0 to 15, and 17 spreads it over the whole range: 15 * 17 = 255.
        alpha[i] = settings_.custom && settings_.custom_transparent[i]
                       ? 0
                       : static_cast<std::uint8_t>(c.contrast[i] * 17);
    }

    image_subtitle out;
    out.start = time + delay_time(c.start_delay.value_or(0));
    if (c.stop_delay) {
        out.end = time + delay_time(*c.stop_delay);
    } else if (duration) {
        out.end = time + *duration;
    }
    subtitle_image& image = out.image;
    image.width = width;
    image.height = height;
    image.luma.assign(std::size_t{width} * height, 0);
    image.alpha.assign(std::size_t{width} * height, 0);

    // The top field holds the even lines, the bottom field the odd ones.
    bool fitted = true;
    for (std::uint32_t field = 0; field < 2; ++field) {
        // Each field has its own offset, so the odd lines can still be read after the even ones
        // were cut short.
        nibble_reader codes(packet, (*c.field_offset)[field]);
        for (std::uint32_t row = field; row < height; row += 2) {
            std::uint32_t column = 0;
            while (column < stored_width) {
                std::uint32_t value = 0, nibble = 0;
                bool read = true;
                // 1 to 4 nibbles: more follow while the value is below 1, 4, 16, 64.
                for (std::uint32_t below = 1; read && value < below && below <= 0x40; below <<= 2) {
                    read = codes.next(nibble);
                    value = value << 4 | nibble;
                }
                if (!read) {
                    fitted = false;
                    // The break leaves only the loop over columns; this ends the field's loop over
                    // rows too. Pixels not reached stay 0, fully transparent.
                    row = height;
                    break;
                }
                // The low 2 bits are the colour and the rest is the run: nibbles 1 and 6 make 0x16
                // = 22, which is 5 pixels of colour 2. A value below 4 has a run of 0 and fills
                // the line to its end, as 0002 does with colour 2.
                const std::uint32_t run = value < 4 ? stored_width - column : value >> 2;
                const std::uint32_t colour = value & 3;
                // Runs right of the clipped edge are read but not drawn, to keep the reader in
                // step with the lines.
                if (column < width) {
                    const std::uint32_t shown = std::min(run, width - column);
                    const std::size_t at = std::size_t{row} * width + column;
                    std::fill_n(image.luma.begin() + static_cast<std::ptrdiff_t>(at), shown, luma[colour]);
                    std::fill_n(image.alpha.begin() + static_cast<std::ptrdiff_t>(at), shown, alpha[colour]);
                }
                column += run;
                // A run past the stored line is drawn up to the edge and marks the packet as
                // damaged.
                if (column > stored_width) fitted = false;
            }
            // Each line starts on a whole byte, so an odd nibble left over is skipped.
            codes.align();
        }
    }
    if (!fitted) ++damaged_;
    return out;
}

}  // namespace cuesift
