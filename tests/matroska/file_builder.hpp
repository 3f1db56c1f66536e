#pragma once

// Matroska-level shapes on top of the EBML writer, shared by the reader's tests.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "matroska/element_ids.hpp"
#include "support/ebml_writer.hpp"

namespace matroska::test {

using ebml_writer::bytes;
using ebml_writer::element;  // the builder, not the reader's record

// The message a callable throws as std::runtime_error; empty when it throws nothing.
inline std::string thrown_message(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return {};
}

inline bytes matroska_header() {
    return ebml_writer::element(ebml_id, ebml_writer::string_element(doc_type_id, "matroska"));
}

// A whole file: the EBML header, then one Segment holding the given children.
template <class... Children>
bytes file_of(const Children&... children) {
    return ebml_writer::cat(matroska_header(), ebml_writer::element(segment_id, children...));
}

inline bytes info(std::string_view muxing_app = "mux", std::string_view writing_app = "write") {
    using namespace ebml_writer;
    using ebml_writer::element;
    return element(info_id, string_element(muxing_app_id, muxing_app),
                   string_element(writing_app_id, writing_app));
}

// A complete TrackEntry, then any more children.
inline bytes track_entry(std::uint64_t number, std::string_view codec_id, std::uint64_t type = 0x11,
                         const bytes& more = {}) {
    using namespace ebml_writer;
    using ebml_writer::element;
    return element(track_entry_id, uint_element(track_number_id, number),
                   uint_element(track_uid_id, 1000 + number), uint_element(track_type_id, type),
                   string_element(codec_id_id, codec_id), more);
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
    using ebml_writer::element;
    const auto stored = [](std::uint32_t id, const std::optional<std::uint64_t>& value) {
        return value ? uint_element(id, *value) : bytes{};
    };
    const bytes compression =
        element(content_compression_id, stored(content_comp_algo_id, fields.algorithm),
                fields.settings ? element(content_comp_settings_id, *fields.settings) : bytes{});
    return element(content_encoding_id, stored(content_encoding_order_id, fields.order),
                   stored(content_encoding_scope_id, fields.scope),
                   stored(content_encoding_type_id, fields.type),
                   fields.encryption ? element(content_encryption_id) : compression);
}

template <class... Encodings>
bytes content_encodings(const Encodings&... encodings) {
    return ebml_writer::element(content_encodings_id, content_encoding(encodings)...);
}

// A SimpleBlock: track number (one byte), timecode, flags, then the rest as given.
inline bytes simple_block(std::uint8_t track, std::int16_t timecode, std::uint8_t flags,
                          const bytes& rest) {
    using namespace ebml_writer;
    using ebml_writer::element;
    const auto tc = static_cast<std::uint16_t>(timecode);
    return element(simple_block_id,
                   cat(raw({0x80 | track, tc >> 8, tc & 0xFF, flags}), rest));
}

inline bytes block_group(std::uint8_t track, std::int16_t timecode, std::uint8_t flags,
                         const bytes& rest) {
    using namespace ebml_writer;
    using ebml_writer::element;
    const auto tc = static_cast<std::uint16_t>(timecode);
    return element(block_group_id,
                   element(block_id, cat(raw({0x80 | track, tc >> 8, tc & 0xFF, flags}), rest)),
                   uint_element(0x9B, 100));  // BlockDuration, passed over
}

// Where a seek entry points: a child of the Segment by index, or a raw position.
struct seek_to {
    std::uint32_t id;
    int child = -1;                // index into the children after the SeekHead; -1: raw position
    std::uint64_t position = 0;    // used when child is -1
};

inline bytes seek_head(const std::vector<std::pair<std::uint32_t, std::uint64_t>>& entries) {
    using namespace ebml_writer;
    using ebml_writer::element;
    bytes data;
    for (const auto& [id, position] : entries) {
        data = cat(data, element(seek_entry_id, element(seek_id_id, id_bytes(id)),
                                 uint_element(seek_position_id, position, 8)));
    }
    return element_sized(seek_head_id, 8, data);
}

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
    for (const auto& child : children) data = ebml_writer::cat(data, child);
    return data;
}

}  // namespace matroska::test
