#pragma once

// A tiny MP4 box writer so each test spells out the boxes it reads:
//   box("moov", text_track(1, "tx3g", 1000, sample_table({...})))
// and a file of one mdat and one moov whose samples lie at known offsets.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/byte_writer.hpp"

namespace mp4_writer {

using byte_writer::append_all;
using byte_writer::bytes;
using byte_writer::cat;

inline bytes cat_all(const std::vector<bytes>& parts) {
    bytes out;
    for (const bytes& part : parts) append_all(out, part);
    return out;
}

// A big-endian number of `width` bytes.
inline bytes be(std::uint64_t value, unsigned width) {
    bytes out;
    for (unsigned i = width; i > 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * (i - 1))));
    return out;
}
inline bytes u16(std::uint64_t value) { return be(value, 2); }
inline bytes u32(std::uint64_t value) { return be(value, 4); }
inline bytes u64(std::uint64_t value) { return be(value, 8); }

inline bytes text(std::string_view chars) { return bytes(chars.begin(), chars.end()); }

// A box with a 32-bit size.
template <class... Parts>
bytes box(std::string_view type, const Parts&... body) {
    const bytes content = cat(body...);
    return cat(u32(8 + content.size()), text(type), content);
}

// A full box: version and flags, then its fields.
template <class... Parts>
bytes full_box(std::string_view type, std::uint8_t version, std::uint32_t flags, const Parts&... body) {
    return box(type, u32(std::uint32_t{version} << 24 | flags), body...);
}

// A tx3g sample: the text's 16-bit length, then the text.
inline bytes tx3g_sample(std::string_view chars) { return cat(u16(chars.size()), text(chars)); }

// A wvtt sample's cue: a vttc box with its payload.
inline bytes wvtt_cue(std::string_view payload) { return box("vttc", box("payl", text(payload))); }

// mdhd's packed ISO 639-2 language.
inline bytes packed_language(std::string_view code) {
    return u16(((code[0] - 0x60) & 0x1F) << 10 | ((code[1] - 0x60) & 0x1F) << 5 | ((code[2] - 0x60) & 0x1F));
}

// (count, value) runs of stts and ctts.
inline bytes runs(std::string_view type, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& entries,
                  std::uint8_t version = 0) {
    bytes body = u32(entries.size());
    for (const auto& [count, value] : entries) append_all(body, u32(count), u32(value));
    return full_box(type, version, 0, body);
}

// stsz with one size field a sample.
inline bytes stsz(const std::vector<std::uint32_t>& sizes) {
    bytes body = cat(u32(0), u32(sizes.size()));
    for (const std::uint32_t size : sizes) append_all(body, u32(size));
    return full_box("stsz", 0, 0, body);
}

// stsc giving every chunk the same number of samples.
inline bytes stsc(std::uint32_t samples_per_chunk) {
    return full_box("stsc", 0, 0, u32(1), u32(1), u32(samples_per_chunk), u32(1));
}

inline bytes stco(const std::vector<std::uint32_t>& offsets) {
    bytes body = u32(offsets.size());
    for (const std::uint32_t offset : offsets) append_all(body, u32(offset));
    return full_box("stco", 0, 0, body);
}

// A text track: tkhd, an optional edts, and mdia with mdhd, hdlr, any other boxes and stbl (stsd
// first).
inline bytes text_track(std::uint32_t id, std::string_view codec, std::uint32_t timescale,
                        const bytes& sample_table, const bytes& edts = {},
                        std::string_view language = "eng", std::string_view handler = "sbtl",
                        const bytes& more_media_boxes = {}) {
    const bytes tkhd = full_box("tkhd", 0, 3, u32(0), u32(0), u32(id), u32(0), u32(0), bytes(60, 0));
    const bytes mdhd = full_box("mdhd", 0, 0, u32(0), u32(0), u32(timescale), u32(0),
                                packed_language(language), u16(0));
    const bytes hdlr = full_box("hdlr", 0, 0, u32(0), text(handler), bytes(12, 0), bytes{0});
    const bytes stsd = full_box("stsd", 0, 0, u32(1), box(codec, bytes(8, 0)));
    return box("trak", tkhd, edts,
               box("mdia", mdhd, hdlr, more_media_boxes, box("minf", box("stbl", stsd, sample_table))));
}

inline bytes file_type() { return box("ftyp", text("isom"), u32(0)); }

// Where the first byte of the mdat that `movie_file` writes lies.
inline constexpr std::uint32_t media_offset = 16 + 8;

// ftyp, an mdat of `media`, then moov of `moov_children` (with an mvhd of 1000 ticks a second).
inline bytes movie_file(const bytes& media, const bytes& moov_children) {
    const bytes mvhd = full_box("mvhd", 0, 0, u32(0), u32(0), u32(1000), u32(0), bytes(80, 0));
    return cat(file_type(), box("mdat", media), box("moov", mvhd, moov_children));
}

// A file with one text track whose samples are stored one after another in one chunk, each
// lasting `duration` ticks of 1000 a second.
inline bytes one_track_file(std::string_view codec, const std::vector<bytes>& samples,
                            std::uint32_t duration = 1000) {
    std::vector<std::uint32_t> sizes;
    for (const bytes& sample : samples) sizes.push_back(static_cast<std::uint32_t>(sample.size()));
    const bytes table = cat(runs("stts", {{static_cast<std::uint32_t>(samples.size()), duration}}),
                            stsc(static_cast<std::uint32_t>(samples.size())), stsz(sizes),
                            stco({media_offset}));
    return movie_file(cat_all(samples), text_track(1, codec, 1000, table));
}

// A fragmented file's start: ftyp, then moov with the track of `track` over an empty sample table
// and an mvex whose trex gives track 1 the default duration and size.
inline bytes fragmented_start(std::string_view codec, std::uint32_t default_duration,
                              std::uint32_t default_size) {
    const bytes empty_table = cat(runs("stts", {}), full_box("stsc", 0, 0, u32(0)), stsz({}), stco({}));
    const bytes mvhd = full_box("mvhd", 0, 0, u32(0), u32(0), u32(1000), u32(0), bytes(80, 0));
    const bytes trex = full_box("trex", 0, 0, u32(1), u32(1), u32(default_duration), u32(default_size), u32(0));
    return cat(file_type(), box("moov", mvhd, text_track(1, codec, 1000, empty_table), box("mvex", trex)));
}

// A moof of `trafs` and the mdat of `media` after it. `trafs` is given the offset of the media
// from the start of the moof, for trun's data offset.
template <class Trafs>
bytes fragment(const Trafs& trafs, const bytes& media) {
    const bytes mfhd = full_box("mfhd", 0, 0, u32(1));
    const std::size_t moof_size = box("moof", mfhd, trafs(0)).size();
    return cat(box("moof", mfhd, trafs(static_cast<std::uint32_t>(moof_size + 8))), box("mdat", media));
}

}  // namespace mp4_writer
