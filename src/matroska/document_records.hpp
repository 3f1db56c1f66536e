#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "matroska/ebml.hpp"

namespace matroska {

// The Segment's Info, as far as the program needs it. Strings are copies of the stored bytes.
struct document_info {
    std::string muxing_app;
    std::string writing_app;
    std::uint64_t timestamp_scale = 1000000;  // nanoseconds per tick
};

// One ContentEncoding of a track, with the defaults of the fields that are not stored.
struct content_encoding {
    std::uint64_t order = 0;  // undone from the highest down
    std::uint64_t scope = 1;  // bits: 1 every frame, 2 the CodecPrivate, 4 the next encoding
    std::uint64_t type = 0;   // 0 compression, 1 encryption
    std::uint64_t compression_algorithm = 0;  // 0 zlib, 1 bzlib, 2 lzo1x, 3 header stripping
    std::vector<std::uint8_t> compression_settings{};  // header stripping: the bytes taken off
    bool encryption_stored = false;  // a ContentEncryption element is present
};

// One complete TrackEntry. The codec id keeps every stored byte, trailing zeros included; the
// name and languages end at their first zero byte, as EBML pads strings.
struct document_track {
    std::uint64_t number = 0;
    std::uint64_t uid = 0;
    std::uint8_t type = 0;
    std::string codec_id;
    std::vector<std::uint8_t> codec_private;  // as stored; picture subtitles keep their palette here
    std::string name;
    std::optional<std::string> language;        // ISO 639-2, absent when not stored
    std::optional<std::string> language_bcp47;  // absent when not stored
    std::vector<content_encoding> encodings;     // in stored order; empty: frames as stored
};

// The record of an Info element; nothing unless both MuxingApp and WritingApp are present.
std::optional<document_info> read_document_info(const element& info);

// A TrackEntry with TrackNumber, TrackUID, TrackType and CodecID; nothing when one is missing.
std::optional<document_track> read_track_entry(const element& entry);

// The complete entries of a Tracks element, in stored order.
std::vector<document_track> read_document_tracks(const element& tracks);

}  // namespace matroska
