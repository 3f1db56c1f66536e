/*
 * Turns a run of subtitles into one string of bytes and back. The writer gathers events as they
 * come and gives each track a slot on first use, so that bytes() can put the track table ahead of
 * the events that refer to it by slot. The reader takes the same fields in the same order and
 * widths, so a change to either side needs the same change to the other. A read that falls short
 * sets a lasting flag, looked at between records and at the end, not after each field.
 */
#include "cache/kept_subtitles.hpp"

#include <algorithm>
#include <chrono>

namespace cuesift {
namespace {

// Fixed-width integers, least significant byte first.
template <typename Integer>
void put(std::string& out, Integer value) {
    // The width written is that of the argument's own type, so it must match the type the reader
    // asks for. A 32-bit 258 goes out as 02 01 00 00.
    auto bits = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < sizeof(Integer); ++i, bits >>= 8) {
        out += static_cast<char>(bits & 0xFF);
    }
}

void put_text(std::string& out, std::string_view text) {
    put(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

// The leading byte keeps a missing text apart from an empty one.
void put_optional_text(std::string& out, const std::optional<std::string>& text) {
    put(out, static_cast<std::uint8_t>(text ? 1 : 0));
    if (text) put_text(out, *text);
}

// Reads what put wrote; every read fails once the bytes run short, and so does every one after.
class byte_reader {
public:
    explicit byte_reader(std::string_view bytes) : rest_(bytes) {}

    bool failed() const noexcept { return failed_; }
    bool at_end() const noexcept { return rest_.empty(); }

    template <typename Integer>
    Integer get() {
        // A short read takes nothing and gives 0, so a length or flag read after a failure leads
        // to no further bytes.
        if (failed_ || rest_.size() < sizeof(Integer)) {
            failed_ = true;
            return 0;
        }
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < sizeof(Integer); ++i) {
            // By way of unsigned char, as a negative char would not widen to its byte value. The
            // bytes 02 01 give 2 | 1 << 8 = 258.
            bits |= std::uint64_t{static_cast<unsigned char>(rest_[i])} << (8 * i);
        }
        rest_.remove_prefix(sizeof(Integer));
        return static_cast<Integer>(bits);
    }

    std::string_view get_text() {
        const auto size = get<std::uint32_t>();
        if (failed_ || rest_.size() < size) {
            failed_ = true;
            return {};
        }
        const std::string_view text = rest_.substr(0, size);
        rest_.remove_prefix(size);
        return text;
    }

    std::optional<std::string> get_optional_text() {
        if (get<std::uint8_t>() == 0) return std::nullopt;
        return std::string(get_text());
    }

private:
    std::string_view rest_;
    bool failed_ = false;
};

}  // namespace

// Tracks are told apart by address, not by content. Tracks A, B, A get slots 0, 1, 0: the last is
// found by the search, since the shortcut looks only at the newest slot.
std::uint32_t kept_subtitles_writer::track_slot(const subtitle_track* track) {
    // A file has a few tracks, and a subtitle is mostly of the track before it.
    if (!tracks_.empty() && tracks_.back() == track) return static_cast<std::uint32_t>(tracks_.size() - 1);
    const auto found = std::find(tracks_.begin(), tracks_.end(), track);
    if (found != tracks_.end()) return static_cast<std::uint32_t>(found - tracks_.begin());
    tracks_.push_back(track);
    return static_cast<std::uint32_t>(tracks_.size() - 1);
}

void kept_subtitles_writer::add(const source_subtitle& subtitle, const subtitle_times& times) {
    ++event_count_;
    put(events_, track_slot(subtitle.track));
    put(events_, subtitle.lace_index);
    put(events_, static_cast<std::int64_t>(times.start.count()));
    put(events_, static_cast<std::uint8_t>(times.end ? 1 : 0));
    if (times.end) put(events_, static_cast<std::int64_t>(times.end->count()));
    put_text(events_, subtitle.text);
}

std::string kept_subtitles_writer::bytes() const {
    std::string out;
    put(out, static_cast<std::uint32_t>(tracks_.size()));
    for (const subtitle_track* track : tracks_) {
        put(out, track->number);
        put_text(out, track->codec_id);
        put_text(out, track->name);
        put_optional_text(out, track->language);
        put_optional_text(out, track->language_bcp47);
    }
    // Counted, so that bytes cut between two events are not taken for fewer.
    put(out, event_count_);
    out += events_;
    return out;
}

std::optional<kept_subtitles> read_kept_subtitles(std::string_view bytes) {
    byte_reader in(bytes);
    kept_subtitles kept;
    const auto track_count = in.get<std::uint32_t>();
    // Each track takes at least 17 bytes: a count beyond that is not to be believed.
    if (track_count > bytes.size() / 17) return std::nullopt;
    // The count was held against the size of the input first, so a garbled one cannot ask for a
    // huge reserve.
    kept.tracks.reserve(track_count);
    for (std::uint32_t i = 0; i < track_count && !in.failed(); ++i) {
        subtitle_track track;
        track.number = in.get<std::uint64_t>();
        track.codec_id = in.get_text();
        track.name = in.get_text();
        track.language = in.get_optional_text();
        track.language_bcp47 = in.get_optional_text();
        kept.tracks.push_back(std::move(track));
    }
    const auto event_count = in.get<std::uint64_t>();
    // Each event takes at least 18 bytes.
    if (event_count > bytes.size() / 18) return std::nullopt;
    // Those 18 are 4 for the slot, 1 for the lace index, 8 for the start, 1 for the end flag and 4
    // for the text's length; 180 bytes can thus claim at most 10 events.
    kept.events.reserve(event_count);
    for (std::uint64_t i = 0; i < event_count && !in.failed(); ++i) {
        kept_event event;
        event.track = in.get<std::uint32_t>();
        event.lace_index = in.get<std::uint8_t>();
        event.times.start = std::chrono::nanoseconds(in.get<std::int64_t>());
        if (in.get<std::uint8_t>() != 0) event.times.end = std::chrono::nanoseconds(in.get<std::int64_t>());
        event.text = in.get_text();
        // Whoever replays the events indexes the tracks by this slot without a check of its own.
        if (event.track >= kept.tracks.size()) return std::nullopt;
        kept.events.push_back(event);
    }
    // A failure in the last record ends the loop by its count, so it is caught here, as are bytes
    // left over.
    if (in.failed() || !in.at_end()) return std::nullopt;
    return kept;
}

}  // namespace cuesift
