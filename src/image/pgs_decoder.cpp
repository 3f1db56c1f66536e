/*
 * Rebuilds the pictures of a PGS track from its segments and works out when each one starts and
 * ends. Composition, window, palette and object segments store state; the end segment makes show
 * combine that state into one image, so it has to come last in a set. Windows, palettes and
 * objects carry over from set to set until a composition with the epoch bit drops them.
 * visible_part cuts a placed object to what can be seen, and draw then decodes its runs into an
 * image the size of the box around those parts. A picture waits in showing_ until a later set
 * changes or clears it, so finish has to follow the last set.
 */
#include "image/pgs_decoder.hpp"

#include <algorithm>

#include "image/pgs_runs.hpp"
#include "image/picture_units.hpp"

namespace cuesift {

namespace {

// An epoch may hold this many objects.
constexpr std::size_t object_limit = 64;

// These three share a value but are tested in different bytes: the composition's state, a
// placement's flags and an object segment's sequence flags.
constexpr std::uint8_t epoch_start = 0x80;
constexpr std::uint8_t object_cropped = 0x80;
constexpr std::uint8_t first_in_sequence = 0x80;

// Discs store video-range luma (16 to 235); text recognition wants it full range.
std::uint8_t full_range(std::uint8_t y) noexcept {
    if (y <= 16) return 0;
    if (y >= 235) return 255;
    // Adding 109, half of 219, rounds to the nearest value: 17 gives 364 / 219 = 1, and 234 gives
    // 55699 / 219 = 254.
    return static_cast<std::uint8_t>(((y - 16) * 255 + 109) / 219);
}

}  // namespace

// The 256 palettes take 512 bytes each, 128 KiB together, so they live on the heap and not inside
// the decoder.
pgs_decoder::pgs_decoder() : palettes_(std::make_unique<std::array<palette, 256>>()) {}

void pgs_decoder::add_display_set(byte_span block, std::chrono::nanoseconds time,
                                  std::vector<image_subtitle>& out) {
    pgs_segment segment;
    while (next_pgs_segment(block, segment)) add_segment(segment, time, out);
    // Bytes left over that form no whole segment count as one damage; the segments before them
    // have already taken effect.
    if (!block.empty()) ++damaged_;
}

void pgs_decoder::add_segment(const pgs_segment& segment, std::chrono::nanoseconds time,
                              std::vector<image_subtitle>& out) {
    // The 3 stands for the segment's type byte and two-byte size, which data leaves out.
    budget_.add_input(segment.data.size() + 3);
    switch (segment.kind) {
        case pgs_presentation_composition: read_composition(segment, time); break;
        case pgs_window_definition: read_windows(segment); break;
        case pgs_palette_definition: read_palette(segment); break;
        case pgs_object_definition: read_object(segment); break;
        case pgs_end_of_display_set: show(out); break;
        default: ++damaged_;
    }
}

void pgs_decoder::finish(std::vector<image_subtitle>& out) {
    if (showing_) out.push_back(std::move(*showing_));
    showing_.reset();
}

void pgs_decoder::read_composition(const pgs_segment& segment, std::chrono::nanoseconds time) {
    const byte_span data = segment.data;
    // Cleared first, so that after a composition rejected below the end segment shows nothing and
    // the earlier subtitle stays up.
    composing_ = false;
    if (data.size() < 11) {
        ++damaged_;
        return;
    }
    video_width_ = pgs_u16(data, 0);
    video_height_ = pgs_u16(data, 2);
    if (video_width_ > picture_size_limit || video_height_ > picture_size_limit) {
        ++damaged_;
        return;
    }
    // A new epoch forgets what came before, so a composition has to precede the definitions of its
    // own set. Palette contents stay in place here; read_palette blanks one when it is first
    // defined again.
    if ((data[7] & epoch_start) != 0) {
        objects_.clear();
        palettes_defined_.reset();
        windows_.fill(std::nullopt);
    }
    palette_id_ = data[9];
    placements_.clear();
    std::uint64_t at = 11;
    for (unsigned i = 0; i < data[10]; ++i) {
        // at never passes the end of data, so the subtraction cannot wrap. A list cut short keeps
        // the placements already read, and the composition still counts as usable.
        if (data.size() - at < 8) {
            ++damaged_;
            break;
        }
        placement placed{static_cast<std::uint16_t>(pgs_u16(data, at)), data[at + 2],
                         pgs_u16(data, at + 4), pgs_u16(data, at + 6), std::nullopt};
        const bool cropped = (data[at + 3] & object_cropped) != 0;
        at += 8;
        // The crop rectangle adds 8 bytes to the entry. If it is cut off, the placement is dropped
        // rather than shown uncropped.
        if (cropped) {
            if (data.size() - at < 8) {
                ++damaged_;
                break;
            }
            placed.crop = rectangle{pgs_u16(data, at), pgs_u16(data, at + 2),
                                    pgs_u16(data, at + 4), pgs_u16(data, at + 6)};
            at += 8;
        }
        placements_.push_back(placed);
    }
    composing_ = true;
    composition_time_ = time;
}

void pgs_decoder::read_windows(const pgs_segment& segment) {
    const byte_span data = segment.data;
    if (data.empty()) {
        ++damaged_;
        return;
    }
    std::uint64_t at = 1;
    // Each entry is an id byte and four 16-bit numbers. A window keeps its place until it is
    // defined again or a new epoch starts, and entries read before a cut stay in force.
    for (unsigned i = 0; i < data[0]; ++i, at += 9) {
        if (data.size() - at < 9) {
            ++damaged_;
            return;
        }
        windows_[data[at]] = rectangle{pgs_u16(data, at + 1), pgs_u16(data, at + 3),
                                       pgs_u16(data, at + 5), pgs_u16(data, at + 7)};
    }
}

void pgs_decoder::read_palette(const pgs_segment& segment) {
    const byte_span data = segment.data;
    // A stray tail is counted, but the whole entries before it are still used: 14 bytes hold two
    // entries and 2 spare bytes.
    if (data.size() < 2 || (data.size() - 2) % 5 != 0) {
        ++damaged_;
        if (data.size() < 2) return;
    }
    palette& entries = (*palettes_)[data[0]];
    if (!palettes_defined_.test(data[0])) {
        entries = palette{};
        palettes_defined_.set(data[0]);
    }
    // An update names only the entries it changes.
    for (std::uint64_t at = 2; data.size() - at >= 5; at += 5) {
        // The two bytes between luma and alpha carry the colour difference, which a grey image
        // does not need.
        entries.luma[data[at]] = full_range(data[at + 1]);
        entries.alpha[data[at]] = data[at + 4];
    }
}

// The pointer holds only until objects_ grows or loses an element.
pgs_decoder::object* pgs_decoder::find_object(std::uint16_t id) {
    const auto found = std::find_if(objects_.begin(), objects_.end(),
                                    [id](const object& o) { return o.id == id; });
    return found == objects_.end() ? nullptr : &*found;
}

void pgs_decoder::read_object(const pgs_segment& segment) {
    const byte_span data = segment.data;
    if (data.size() < 4) {
        ++damaged_;
        return;
    }
    const auto id = static_cast<std::uint16_t>(pgs_u16(data, 0));
    object* target = find_object(id);
    if ((data[3] & first_in_sequence) != 0) {
        if (data.size() < 11) {
            ++damaged_;
            return;
        }
        const std::uint32_t width = pgs_u16(data, 7), height = pgs_u16(data, 9);
        if (width == 0 || height == 0 || width > picture_size_limit || height > picture_size_limit) {
            ++damaged_;
            // The old object under this id goes too, so that a placement naming it is counted as
            // damaged instead of showing an outdated picture.
            if (target != nullptr) objects_.erase(objects_.begin() + (target - objects_.data()));
            return;
        }
        if (target == nullptr) {
            if (objects_.size() == object_limit) {
                ++damaged_;
                return;
            }
            target = &objects_.emplace_back();
            target->id = id;
        }
        target->width = width;
        target->height = height;
        // The declared length counts the width and height before the codes.
        target->length = std::max<std::uint32_t>(pgs_u24(data, 4), 4) - 4;
        target->codes.clear();
        // The declared length can reach 16 MiB, so the memory reserved ahead is bounded by what
        // the segment really holds.
        target->codes.reserve(std::min<std::uint64_t>(target->length, data.size()));
        const byte_span codes = data.drop(11);
        target->codes.insert(target->codes.end(), codes.data(), codes.data() + codes.size());
    } else {
        // A continuation has no size or length of its own; its codes are appended to the object
        // that a first segment opened.
        if (target == nullptr) {
            ++damaged_;
            return;
        }
        const byte_span codes = data.drop(4);
        target->codes.insert(target->codes.end(), codes.data(), codes.data() + codes.size());
    }
    // Surplus codes are cut off here. Too few cannot be judged yet, since more segments may
    // follow, so show counts that case.
    if (target->codes.size() > target->length) {
        ++damaged_;
        target->codes.resize(target->length);
    }
}

std::optional<pgs_decoder::rectangle> pgs_decoder::visible_part(const placement& placed,
                                                                const object& shown) const {
    // Everything in 64 bits: positions and sizes are 16-bit, their sums are not.
    std::int64_t left = placed.x, top = placed.y;
    std::int64_t right = left + shown.width, bottom = top + shown.height;
    if (placed.crop) {
        const rectangle& crop = *placed.crop;
        // The crop is cut to the object: width 200 with a crop at x 50, 300 wide, leaves 150. A
        // crop starting past the object's edge gives a negative width, which the emptiness test
        // below turns into nothing visible.
        const std::int64_t width = std::min<std::int64_t>(crop.width, std::int64_t{shown.width} - crop.x);
        const std::int64_t height = std::min<std::int64_t>(crop.height, std::int64_t{shown.height} - crop.y);
        right = left + width;
        bottom = top + height;
    }
    right = std::min<std::int64_t>(right, video_width_);
    bottom = std::min<std::int64_t>(bottom, video_height_);
    // A placement naming an undefined window is limited by the video's edges alone.
    if (const auto& window = windows_[placed.window_id]) {
        left = std::max<std::int64_t>(left, window->x);
        top = std::max<std::int64_t>(top, window->y);
        right = std::min<std::int64_t>(right, std::int64_t{window->x} + window->width);
        bottom = std::min<std::int64_t>(bottom, std::int64_t{window->y} + window->height);
    }
    if (left >= right || top >= bottom) return std::nullopt;
    return rectangle{static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(top),
                     static_cast<std::uint32_t>(right - left),
                     static_cast<std::uint32_t>(bottom - top)};
}

bool pgs_decoder::draw(const placement& placed, const object& shown, const rectangle& visible,
                       const rectangle& box, subtitle_image& image) const {
    const palette& colours = (*palettes_)[palette_id_];
    const std::int64_t crop_x = placed.crop ? placed.crop->x : 0;
    const std::int64_t crop_y = placed.crop ? placed.crop->y : 0;
    // Object pixel (column, row) shows at (placed.x + column - crop_x, placed.y + row - crop_y).
    const std::int64_t shift_x = std::int64_t{placed.x} - crop_x;
    const std::int64_t shift_y = std::int64_t{placed.y} - crop_y;
    const std::int64_t left = visible.x, right = left + visible.width;
    const std::int64_t top = visible.y, bottom = top + visible.height;
    // Rows from here on lie below the visible part, so their codes are not decoded. Rows above it
    // still have to be walked, because a row's start is known only from the codes before it.
    const auto last_row = static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(bottom - shift_y, 0, shown.height));
    const byte_span codes{shown.codes.data(), shown.codes.size()};
    return walk_pgs_runs(
        codes, shown.width, last_row,
        [&](std::uint32_t row, std::uint32_t column, std::uint32_t length, std::uint8_t colour) {
            const std::int64_t y = shift_y + row;
            if (y < top) return;
            const std::int64_t from = std::max<std::int64_t>(shift_x + column, left);
            const std::int64_t to = std::min<std::int64_t>(shift_x + column + length, right);
            if (from >= to) return;
            // Video coordinates become an index into the box: in a box at (100, 400), 300 wide,
            // pixel (110, 402) is 2 * 300 + 10 = 610. The clipping above keeps the run inside the
            // image, as the box encloses each visible part.
            const std::size_t at = static_cast<std::size_t>(y - box.y) * box.width +
                                   static_cast<std::size_t>(from - box.x);
            const auto count = static_cast<std::size_t>(to - from);
            std::fill_n(image.luma.begin() + static_cast<std::ptrdiff_t>(at), count,
                        colours.luma[colour]);
            std::fill_n(image.alpha.begin() + static_cast<std::ptrdiff_t>(at), count,
                        colours.alpha[colour]);
        });
}

void pgs_decoder::end_showing(std::chrono::nanoseconds time, std::vector<image_subtitle>& out) {
    if (!showing_) return;
    showing_->end = time;
    out.push_back(std::move(*showing_));
    // Moving the value out leaves the optional engaged, so it has to be emptied by hand.
    showing_.reset();
}

void pgs_decoder::show(std::vector<image_subtitle>& out) {
    if (!composing_) {
        ++damaged_;
        return;
    }
    // One composition is shown once; another end segment without a new composition counts as
    // damaged.
    composing_ = false;
    // A composition without placements is the normal way to clear the screen and needs no palette.
    if (!placements_.empty() && !palettes_defined_.test(palette_id_)) ++damaged_;

    parts_.clear();
    // The box starts inside out, so the first visible part sets all four sides.
    std::int64_t left = picture_size_limit, top = picture_size_limit, right = 0, bottom = 0;
    for (const placement& placed : placements_) {
        const object* shown = find_object(placed.object_id);
        if (shown == nullptr) {
            ++damaged_;
            continue;
        }
        if (shown->codes.size() < shown->length) ++damaged_;
        const auto visible = visible_part(placed, *shown);
        if (!visible) continue;
        // The part points into placements_ and objects_, neither of which changes until show
        // returns.
        parts_.push_back({&placed, shown, *visible});
        left = std::min<std::int64_t>(left, visible->x);
        top = std::min<std::int64_t>(top, visible->y);
        right = std::max<std::int64_t>(right, std::int64_t{visible->x} + visible->width);
        bottom = std::max<std::int64_t>(bottom, std::int64_t{visible->y} + visible->height);
    }
    bool drawable = !parts_.empty() && palettes_defined_.test(palette_id_);
    // The budget is asked before the image is allocated, with the area of the whole box, gaps
    // between parts included.
    if (drawable && !budget_.spend(static_cast<std::uint64_t>((right - left) * (bottom - top)))) {
        ++damaged_;
        drawable = false;
    }
    // Nothing to draw still ends the earlier subtitle, at this composition's time.
    if (!drawable) {
        end_showing(composition_time_, out);
        return;
    }
    const rectangle box{static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(top),
                        static_cast<std::uint32_t>(right - left),
                        static_cast<std::uint32_t>(bottom - top)};
    subtitle_image image;
    image.width = box.width;
    image.height = box.height;
    image.luma.assign(std::size_t{box.width} * box.height, 0);
    // Pixels that no run covers keep alpha 0 and so stay transparent.
    image.alpha.assign(std::size_t{box.width} * box.height, 0);
    for (const part& p : parts_) {
        // Parts are drawn in placement order, and where two overlap the later one replaces luma
        // and alpha without blending. Damaged codes are counted, but what they drew stays.
        if (!draw(*p.placed, *p.shown, p.visible, box, image)) ++damaged_;
    }

    // A display set that shows again what is showing (a refresh) does not start a new subtitle.
    if (showing_ && showing_->image.width == image.width && showing_->image.height == image.height &&
        showing_->image.luma == image.luma && showing_->image.alpha == image.alpha) {
        // The subtitle already showing keeps its first start time and stays open.
        return;
    }
    end_showing(composition_time_, out);
    showing_ = image_subtitle{composition_time_, std::nullopt, std::move(image)};
}

}  // namespace cuesift
