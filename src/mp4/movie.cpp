/*
 * Turns a moov body into a movie in one pass over its trak boxes. read_movie takes the movie's
 * timescale first, because edit lists count their durations in it, then hands each trak to
 * read_track. That drops a track not asked for, describes the others through described_track and,
 * for a search only, adds the edit list and the sample table boxes. Fragment defaults come last,
 * matched to the kept tracks by ID. In a kept track, an absent box leaves its field at the
 * default.
 */
#include "mp4/movie.hpp"

#include <array>
#include <stdexcept>
#include <string_view>

#include "mp4/box_types.hpp"

namespace mp4 {
namespace {

// The ISO 639-2 codes of the Macintosh language codes QuickTime files store below 0x400.
constexpr std::array<std::string_view, 49> macintosh_languages = {
    "eng", "fre", "ger", "ita", "dut", "swe", "spa", "dan", "por", "nor", "heb", "jpn", "ara",
    "fin", "gre", "ice", "mlt", "tur", "hrv", "chi", "urd", "hin", "tha", "kor", "lit", "pol",
    "hun", "est", "lav", "smi", "fao", "per", "rus", "chi", "dut", "gle", "alb", "rum", "cze",
    "slo", "slv", "yid", "srp", "mac", "bul", "ukr", "bel", "uzb", "kaz"};

// mdhd's language: three letters packed five bits each, or a Macintosh code.
std::string language_of(std::uint16_t packed) {
    // The ranges cannot collide: a packed code's first letter is at least 1 and sits at bit 10, so
    // the smallest is 0x400. Macintosh codes past the table's end give "und".
    if (packed < 0x400) {
        return packed < macintosh_languages.size() ? std::string(macintosh_languages[packed]) : "und";
    }
    std::string code;
    // Takes the highest five bits first, with 1 standing for 'a'. 0x15C7 splits into 5, 14 and 7,
    // which gives "eng". One value outside 1 to 26 rejects the whole code.
    for (int shift = 10; shift >= 0; shift -= 5) {
        const int letter = (packed >> shift) & 0x1F;
        if (letter < 1 || letter > 26) return "und";
        code += static_cast<char>('a' + letter - 1);
    }
    return code;
}

std::uint32_t movie_timescale(byte_span moov) {
    const std::optional<byte_span> mvhd = find_child(moov, box_type::mvhd);
    // A 0 here makes read_edit_list leave the empty lead unset instead of dividing by it.
    if (!mvhd) return 0;
    field_reader fields(*mvhd, box_type::mvhd);
    std::uint32_t flags = 0;
    // Two times precede the timescale, 64 bits each in version 1 and 32 bits otherwise. The
    // version has to be read first, as it moves the fields after it.
    fields.skip(fields.version_and_flags(flags) == 1 ? 16 : 8);
    return fields.u32();
}

std::uint32_t track_id(byte_span tkhd) {
    field_reader fields(tkhd, box_type::tkhd);
    std::uint32_t flags = 0;
    // The ID also follows two times whose width depends on the version.
    fields.skip(fields.version_and_flags(flags) == 1 ? 16 : 8);
    return fields.u32();
}

void read_media_header(byte_span mdhd, movie_track& track) {
    field_reader fields(mdhd, box_type::mdhd);
    std::uint32_t flags = 0;
    const bool wide = fields.version_and_flags(flags) == 1;
    fields.skip(wide ? 16 : 8);
    track.timescale = fields.u32();
    // Steps over the duration, which widens with the version like the times before it.
    fields.skip(wide ? 8 : 4);
    // The mask keeps the three five-bit letters and drops the top bit, which would otherwise push
    // a Macintosh code past the 0x400 test: 0x8000 becomes 0, "eng".
    track.language = language_of(fields.u16() & 0x7FFF);
}

std::uint32_t handler_type(byte_span hdlr) {
    field_reader fields(hdlr, box_type::hdlr);
    fields.skip(8);  // version, flags and QuickTime's component type
    return fields.u32();
}

std::optional<std::string> extended_language(byte_span elng) {
    field_reader fields(elng, box_type::elng);
    fields.skip(4);
    const std::string_view tag = fields.rest().chars();
    // Without a NUL, find gives npos and the whole body is the tag. An empty tag counts as none,
    // so the track keeps only its mdhd language.
    const std::string_view text = tag.substr(0, tag.find('\0'));
    if (text.empty()) return std::nullopt;
    return std::string(text);
}

std::uint32_t first_description(byte_span stsd) {
    field_reader fields(stsd, box_type::stsd);
    fields.skip(8);  // version, flags and the entry count
    child_boxes entries(fields.rest());
    box entry;
    // Sample descriptions are boxes themselves, so the first one's type is the codec; an empty
    // table gives 0.
    return entries.next(entry) ? entry.type : 0;
}

// The edit list as players apply it in the common case: leading empty edits delay the media,
// whose first edit with a media time says which tick shows first.
void read_edit_list(byte_span elst, std::uint32_t movie_scale, movie_track& track) {
    field_reader fields(elst, box_type::elst);
    std::uint32_t flags = 0;
    const bool wide = fields.version_and_flags(flags) == 1;
    std::uint64_t empty_ticks = 0;
    for (std::uint32_t entries = fields.u32(); entries > 0; --entries) {
        const std::uint64_t duration = wide ? fields.u64() : fields.u32();
        // The 32-bit value is sign-extended, so 0xFFFFFFFF becomes -1 and marks an empty edit in
        // both versions.
        const std::int64_t media_time = wide ? static_cast<std::int64_t>(fields.u64())
                                             : static_cast<std::int32_t>(fields.u32());
        fields.skip(4);  // rate
        if (media_time == -1) {
            empty_ticks += duration;
            continue;
        }
        // Edits after this one are ignored. A list of empty edits alone still sets the lead, and
        // leaves media_start at 0.
        track.media_start = media_time;
        break;
    }
    // Durations are in movie ticks, unlike media_time, which is in the track's own. Empty edits of
    // 900 ticks at a movie scale of 600 delay the track by 1.5 s.
    if (movie_scale != 0) track.empty_lead = ticks_to_time(static_cast<std::int64_t>(empty_ticks), movie_scale);
}

sample_table_boxes table_of(byte_span stbl) {
    sample_table_boxes table;
    child_boxes children(stbl);
    for (box child; children.next(child);) {
        switch (child.type) {
            // Whole boxes are kept, not just their bodies, so the type still tells stsz from stz2
            // and stco from co64 where they share a slot. If a type repeats, the last one stored
            // wins.
            case box_type::stts: table.stts = child; break;
            case box_type::ctts: table.ctts = child; break;
            case box_type::stsc: table.stsc = child; break;
            case box_type::stsz:
            case box_type::stz2: table.sizes = child; break;
            case box_type::stco:
            case box_type::co64: table.offsets = child; break;
            default: break;
        }
    }
    return table;
}

// What players show as a track's title: the handler's name is mostly the muxer's own label
// ("SubtitleHandler", "Core Media Video").
std::string user_name(byte_span trak) {
    const std::optional<byte_span> udta = find_child(trak, box_type::udta);
    const std::optional<byte_span> name = udta ? find_child(*udta, box_type::name) : std::nullopt;
    if (!name) return {};
    const std::string_view text = name->chars();
    return std::string(text.substr(0, text.find('\0')));
}

// What outputs tell of any track: its ID, name, handler, language and codec.
movie_track described_track(byte_span trak, std::optional<byte_span> mdia, std::optional<byte_span> stbl) {
    movie_track track;
    if (const auto tkhd = find_child(trak, box_type::tkhd)) track.id = track_id(*tkhd);
    track.name = user_name(trak);
    if (!mdia) return track;
    if (const auto hdlr = find_child(*mdia, box_type::hdlr)) track.handler = handler_type(*hdlr);
    if (const auto mdhd = find_child(*mdia, box_type::mdhd)) read_media_header(*mdhd, track);
    if (const auto elng = find_child(*mdia, box_type::elng)) track.language_bcp47 = extended_language(*elng);
    if (stbl) {
        if (const auto stsd = find_child(*stbl, box_type::stsd)) track.codec = first_description(*stsd);
    }
    return track;
}

// The track when it is one of those asked for; a search also needs its clock and sample table.
std::optional<movie_track> read_track(byte_span trak, std::uint32_t movie_scale, movie_tracks which) {
    const std::optional<byte_span> mdia = find_child(trak, box_type::mdia);
    // The handler is tested before the track's header, language or sample description is read, so
    // a search parses none of these for video and audio tracks.
    if (which == movie_tracks::text) {
        if (!mdia) return std::nullopt;
        const std::optional<byte_span> hdlr = find_child(*mdia, box_type::hdlr);
        if (!hdlr || !is_text_handler(handler_type(*hdlr))) return std::nullopt;
    }
    const std::optional<byte_span> minf = mdia ? find_child(*mdia, box_type::minf) : std::nullopt;
    const std::optional<byte_span> stbl = minf ? find_child(*minf, box_type::stbl) : std::nullopt;
    movie_track track = described_track(trak, mdia, stbl);
    // A listing stops here, with media_start, empty_lead and table at their defaults.
    if (which == movie_tracks::every) return track;
    if (const auto edts = find_child(trak, box_type::edts)) {
        if (const auto elst = find_child(*edts, box_type::elst)) read_edit_list(*elst, movie_scale, track);
    }
    if (stbl) track.table = table_of(*stbl);
    return track;
}

void read_track_extends(byte_span mvex, std::vector<movie_track>& tracks) {
    child_boxes children(mvex);
    for (box child; children.next(child);) {
        if (child.type != box_type::trex) continue;
        field_reader fields(child.body, box_type::trex);
        fields.skip(4);
        const std::uint32_t id = fields.u32();
        fields.skip(4);  // the sample description index
        // Braces evaluate the two reads from left to right, so the duration is taken before the
        // size, as stored.
        const fragment_defaults defaults{fields.u32(), fields.u32()};
        for (movie_track& track : tracks) {
            // A trex for a track that was not kept matches nothing; a later trex with the same ID
            // overwrites an earlier one.
            if (track.id == id) track.defaults = defaults;
        }
    }
}

}  // namespace

movie read_movie(byte_span moov, movie_tracks which) {
    movie result;
    const std::uint32_t movie_scale = movie_timescale(moov);
    child_boxes children(moov);
    for (box child; children.next(child);) {
        if (child.type != box_type::trak) continue;
        if (auto track = read_track(child.body, movie_scale, which)) result.tracks.push_back(std::move(*track));
    }
    // Runs after the trak loop, since the defaults need the tracks in place even when mvex is
    // stored before them.
    if (const auto mvex = find_child(moov, box_type::mvex)) {
        result.fragmented = true;
        read_track_extends(*mvex, result.tracks);
    }
    return result;
}

bool is_text_handler(std::uint32_t handler) {
    return handler == handler::sbtl || handler == handler::text || handler == handler::subt;
}

// The timescale must not be 0, as both terms divide by it. Whole seconds and the remainder are
// converted apart to keep precision: 135000 ticks at 90000 give 1 s plus 45000 * 10^9 / 90000 ns,
// 1.5 s in all. Fractions of a nanosecond are dropped toward zero.
std::chrono::nanoseconds ticks_to_time(std::int64_t ticks, std::uint32_t timescale) {
    const bool negative = ticks < 0;
    // Negating as unsigned also works for the lowest 64-bit value, whose positive counterpart does
    // not fit a signed integer.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    constexpr std::uint64_t billion = 1'000'000'000;
    // The remainder is below 2^32, so its product with a billion fits 64 bits.
    const std::uint64_t nanoseconds =
        magnitude / timescale * billion + magnitude % timescale * billion / timescale;
    const std::uint64_t signed_bits = negative ? 0 - nanoseconds : nanoseconds;
    return std::chrono::nanoseconds(static_cast<std::int64_t>(signed_bits));
}

}  // namespace mp4
