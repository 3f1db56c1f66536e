#pragma once

#include <array>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "file/byte_span.hpp"
#include "image/pgs_segment.hpp"
#include "image/picture_units.hpp"
#include "image/subtitle_image.hpp"

namespace cuesift {

// Turns the display sets of one PGS track, in order, into the subtitles they show. A subtitle is
// given out once its end is known (the next composition, empty or not), or at finish. Damaged
// segments, objects and compositions are skipped and counted, and so are pictures past the track's
// picture_budget; nothing throws on bad data.
class pgs_decoder {
public:
    pgs_decoder();

    // One display set as a Matroska block holds it: its segments one after another, without the
    // headers of a bare file; time is the block's.
    void add_display_set(byte_span block, std::chrono::nanoseconds time,
                         std::vector<image_subtitle>& out);
    // One segment, with its display set's time; a display set is shown at its end segment.
    void add_segment(const pgs_segment& segment, std::chrono::nanoseconds time,
                     std::vector<image_subtitle>& out);
    // The subtitle still showing, without an end.
    void finish(std::vector<image_subtitle>& out);

    // Segments, objects and compositions passed over as damaged so far.
    std::uint64_t damaged() const noexcept { return damaged_; }

private:
    struct rectangle {
        std::uint32_t x = 0, y = 0, width = 0, height = 0;
    };
    struct placement {
        std::uint16_t object_id = 0;
        std::uint8_t window_id = 0;
        std::uint32_t x = 0, y = 0;
        std::optional<rectangle> crop;
    };
    struct object {
        std::uint16_t id = 0;
        std::uint32_t width = 0, height = 0;
        std::uint64_t length = 0;  // of the run-length codes, as the first segment declares
        std::vector<std::uint8_t> codes;
    };
    struct palette {
        std::array<std::uint8_t, 256> luma{};
        std::array<std::uint8_t, 256> alpha{};  // entries never defined stay transparent
    };

    void read_composition(const pgs_segment& segment, std::chrono::nanoseconds time);
    void read_windows(const pgs_segment& segment);
    void read_palette(const pgs_segment& segment);
    void read_object(const pgs_segment& segment);
    void show(std::vector<image_subtitle>& out);
    // The part of a placed object that shows, in the video's coordinates; none when nothing does.
    std::optional<rectangle> visible_part(const placement& placed, const object& shown) const;
    // Draws the visible part of a placed object into the image of the box; false when its codes
    // were damaged.
    bool draw(const placement& placed, const object& shown, const rectangle& visible,
              const rectangle& box, subtitle_image& image) const;
    object* find_object(std::uint16_t id);
    void end_showing(std::chrono::nanoseconds time, std::vector<image_subtitle>& out);

    // The composition being read, from its presentation segment to its end.
    bool composing_ = false;
    std::chrono::nanoseconds composition_time_{};
    std::uint32_t video_width_ = 0, video_height_ = 0;
    std::uint8_t palette_id_ = 0;
    std::vector<placement> placements_;
    struct part {
        const placement* placed;
        const object* shown;
        rectangle visible;
    };
    std::vector<part> parts_;  // what shows of the placements, kept from set to set

    // What the epoch has defined so far.
    std::array<std::optional<rectangle>, 256> windows_{};
    std::unique_ptr<std::array<palette, 256>> palettes_;
    std::bitset<256> palettes_defined_;
    std::vector<object> objects_;

    std::optional<image_subtitle> showing_;
    picture_budget budget_;
    std::uint64_t damaged_ = 0;
};

}  // namespace cuesift
