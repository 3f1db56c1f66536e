#pragma once

// Matroska shapes on top of the EBML writer, for every test that needs a file: the EBML header,
// a Segment, Info, track entries, blocks, clusters and a SeekHead that points at its siblings.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "matroska/element_ids.hpp"
#include "support/ebml_writer.hpp"

namespace matroska_builder {

using ebml_writer::bytes;

// The bytes of a text, as a payload.
inline bytes text(std::string_view s) { return bytes(s.begin(), s.end()); }

inline bytes matroska_header() {
    return ebml_writer::element_of(matroska::ebml_id,
                                   ebml_writer::string_element(matroska::doc_type_id, "matroska"));
}

// A whole file: the EBML header, then one Segment holding the given children.
template <class... Children>
bytes file_of(const Children&... children) {
    return ebml_writer::cat(matroska_header(),
                            ebml_writer::element_of(matroska::segment_id, children...));
}

// Info (named segment_info: GoogleTest's INSTANTIATE_TEST_SUITE_P hides any `info` in its values).
inline bytes segment_info(std::string_view muxing_app = "mux",
                          std::string_view writing_app = "write") {
    using namespace ebml_writer;
    return element_of(matroska::info_id, string_element(matroska::muxing_app_id, muxing_app),
                      string_element(matroska::writing_app_id, writing_app));
}

// Info with a TimestampScale (nanoseconds per tick).
inline bytes segment_info(std::uint64_t timestamp_scale) {
    using namespace ebml_writer;
    return element_of(matroska::info_id, string_element(matroska::muxing_app_id, "mux"),
                      string_element(matroska::writing_app_id, "write"),
                      uint_element(matroska::timestamp_scale_id, timestamp_scale));
}

// A complete TrackEntry, then any more children.
inline bytes track_entry(std::uint64_t number, std::string_view codec_id, std::uint64_t type = 0x11,
                         const bytes& more = {}) {
    using namespace ebml_writer;
    return element_of(matroska::track_entry_id, uint_element(matroska::track_number_id, number),
                      uint_element(matroska::track_uid_id, 1000 + number),
                      uint_element(matroska::track_type_id, type),
                      string_element(matroska::codec_id_id, codec_id), more);
}

// One ContentEncoding: only the fields given are stored, the others take their defaults.
struct encoding_fields {
    std::optional<std::uint64_t> order{};
    std::optional<std::uint64_t> scope{};
    std::optional<std::uint64_t> type{};
    std::optional<std::uint64_t> algorithm{};
    std::optional<bytes> settings{};
    bool encryption = false;  // a ContentEncryption instead of a ContentCompression
};

inline bytes content_encoding(const encoding_fields& fields) {
    using namespace ebml_writer;
    const auto stored = [](std::uint32_t id, const std::optional<std::uint64_t>& value) {
        return value ? uint_element(id, *value) : bytes{};
    };
    const bytes compression = element_of(
        matroska::content_compression_id, stored(matroska::content_comp_algo_id, fields.algorithm),
        fields.settings ? element_of(matroska::content_comp_settings_id, *fields.settings) : bytes{});
    return element_of(matroska::content_encoding_id,
                      stored(matroska::content_encoding_order_id, fields.order),
                      stored(matroska::content_encoding_scope_id, fields.scope),
                      stored(matroska::content_encoding_type_id, fields.type),
                      fields.encryption ? element_of(matroska::content_encryption_id) : compression);
}

template <class... Encodings>
bytes content_encodings(const Encodings&... encodings) {
    return ebml_writer::element_of(matroska::content_encodings_id, content_encoding(encodings)...);
}

// Tracks holding one SRT subtitle track, number 1.
inline bytes srt_tracks() {
    return ebml_writer::element_of(matroska::tracks_id, track_entry(1, "S_TEXT/UTF8"));
}

// A block's data: track number (one byte), timecode, flags, then the rest as given.
inline bytes block_body(std::uint8_t track, std::int16_t timecode, std::uint8_t flags,
                        const bytes& rest) {
    const auto tc = static_cast<std::uint16_t>(timecode);
    return ebml_writer::cat(ebml_writer::raw({0x80 | track, tc >> 8, tc & 0xFF, flags}), rest);
}

inline bytes simple_block(std::uint8_t track, std::int16_t timecode, std::uint8_t flags,
                          const bytes& rest) {
    return ebml_writer::element_of(matroska::simple_block_id, block_body(track, timecode, flags, rest));
}

// A BlockGroup with its Block and a BlockDuration, which the reader passes over.
inline bytes block_group(std::uint8_t track, std::int16_t timecode, std::uint8_t flags,
                         const bytes& rest) {
    using namespace ebml_writer;
    return element_of(matroska::block_group_id,
                      element_of(matroska::block_id, block_body(track, timecode, flags, rest)),
                      uint_element(matroska::block_duration_id, 100));
}

// A keyframe SimpleBlock of track 1 holding one subtitle's text.
inline bytes subtitle(std::string_view s, std::int16_t timecode = 0) {
    return simple_block(1, timecode, 0x80, text(s));
}

// A Cluster: its Timestamp first, then the children.
template <class... Children>
bytes cluster(std::uint64_t timestamp, const Children&... children) {
    using namespace ebml_writer;
    return element_of(matroska::cluster_id, uint_element(matroska::timestamp_id, timestamp),
                      children...);
}

// A SeekHead naming each id at its position; positions in eight bytes each, so that the
// SeekHead's size does not depend on them.
inline bytes seek_head(const std::vector<std::pair<std::uint32_t, std::uint64_t>>& entries) {
    using namespace ebml_writer;
    bytes data;
    for (const auto& [id, position] : entries) {
        append_all(data, element_of(matroska::seek_entry_id,
                                    element_of(matroska::seek_id_id, id_bytes(id)),
                                    uint_element(matroska::seek_position_id, position, 8)));
    }
    return element_sized(matroska::seek_head_id, 8, data);
}

// Where a seek entry points: a child of the Segment by index, or a raw position.
struct seek_to {
    std::uint32_t id;
    int child = -1;              // index into the children after the SeekHead; -1: raw position
    std::uint64_t position = 0;  // used when child is -1
};

// The data of a Segment: a SeekHead with the given entries, then the children.
inline bytes seek_head_then(const std::vector<seek_to>& entries, const std::vector<bytes>& children) {
    std::vector<std::pair<std::uint32_t, std::uint64_t>> resolved;
    for (const auto& entry : entries) resolved.emplace_back(entry.id, 0);
    const std::uint64_t head_size = seek_head(resolved).size();  // fixed widths: values don't matter
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].child < 0) {
            resolved[i].second = entries[i].position;
            continue;
        }
        std::uint64_t position = head_size;
        for (int c = 0; c < entries[i].child; ++c) position += children[c].size();
        resolved[i].second = position;
    }
    bytes data = seek_head(resolved);
    for (const auto& child : children) ebml_writer::append_all(data, child);
    return data;
}

struct small_track {
    std::uint64_t number;
    std::string codec_id;
};

struct small_block {
    std::uint8_t track_number;  // below 127, so it takes one byte
    std::int16_t timecode;      // milliseconds from the cluster's timestamp
    std::string payload;
};

// A file as muxers write it: a SeekHead naming Info and Tracks, Info with millisecond ticks, the
// tracks, and one cluster at `cluster_timestamp` ms holding the blocks as keyframe SimpleBlocks.
inline bytes small_matroska(const std::vector<small_track>& tracks, std::uint64_t cluster_timestamp,
                            const std::vector<small_block>& blocks) {
    bytes entries;
    for (const small_track& track : tracks) {
        ebml_writer::append_all(entries, track_entry(track.number, track.codec_id));
    }
    bytes cluster_blocks;
    for (const small_block& block : blocks) {
        ebml_writer::append_all(cluster_blocks, simple_block(block.track_number, block.timecode,
                                                             0x80, text(block.payload)));
    }
    return file_of(seek_head_then({{matroska::info_id, 0}, {matroska::tracks_id, 1}},
                                  {segment_info(1'000'000),
                                   ebml_writer::element_of(matroska::tracks_id, entries),
                                   cluster(cluster_timestamp, cluster_blocks)}));
}

}  // namespace matroska_builder
