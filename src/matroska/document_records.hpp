#pragma once

#include <cstdint>
#include <memory>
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

// One complete TrackEntry. The codec id keeps every stored byte, trailing zeros included.
struct document_track {
    std::uint64_t number = 0;
    std::uint64_t uid = 0;
    std::uint8_t type = 0;
    std::string codec_id;
};

// The record of an Info element; null unless both MuxingApp and WritingApp are present.
std::shared_ptr<const document_info> read_document_info(const element& info);

// A TrackEntry with TrackNumber, TrackUID, TrackType and CodecID; nothing when one is missing.
std::optional<document_track> read_track_entry(const element& entry);

// The complete entries of a Tracks element, in stored order.
std::vector<std::shared_ptr<const document_track>> read_document_tracks(const element& tracks);

}  // namespace matroska
