/*
 * Turns Info and Tracks elements into plain records by looping over an element's children and
 * switching on their ids; ids without a case are ignored. An Info or TrackEntry that lacks a
 * required child gives nullopt: read_document_info passes that to its caller, while
 * read_document_tracks drops the entry and goes on with the next.
 */
#include "matroska/document_records.hpp"

#include <string_view>
#include <utility>

namespace matroska {

namespace {

// Cuts the value at its first NUL, so the five bytes of "eng" and two NULs give "eng". Without a
// NUL, find returns npos and substr keeps the whole value.
std::string padded_string_value(const element& e) {
    const std::string_view stored = e.data.chars();
    return std::string(stored.substr(0, stored.find('\0')));
}

// A repeated ContentCompression replaces the earlier one, defaults included.
void read_content_compression(const element& compression, content_encoding& record) {
    record.compression_algorithm = 0;
    record.compression_settings.clear();
    for (const element& child : children(compression)) {
        if (child.id == content_comp_algo_id) {
            record.compression_algorithm = uint_value(child);
        } else if (child.id == content_comp_settings_id) {
            const byte_span settings = binary_value(child);
            record.compression_settings.assign(settings.data(), settings.data() + settings.size());
        }
    }
}

// Fields whose child is absent keep the defaults of content_encoding. Of an encryption only its
// presence is recorded, not its parameters.
content_encoding read_content_encoding(const element& encoding) {
    content_encoding record;
    for (const element& child : children(encoding)) {
        switch (child.id) {
            case content_encoding_order_id: record.order = uint_value(child); break;
            case content_encoding_scope_id: record.scope = uint_value(child); break;
            case content_encoding_type_id: record.type = uint_value(child); break;
            case content_compression_id: read_content_compression(child, record); break;
            case content_encryption_id: record.encryption_stored = true; break;
        }
    }
    return record;
}

// The list follows stored order; the order field of each entry is recorded, but nothing is sorted
// by it here.
std::vector<content_encoding> read_content_encodings(const element& encodings) {
    std::vector<content_encoding> list;
    for (const element& child : children(encodings)) {
        if (child.id == content_encoding_id) list.push_back(read_content_encoding(child));
    }
    return list;
}

}  // namespace

std::optional<document_info> read_document_info(const element& info) {
    document_info record;
    // Flags, not tests for an empty string, so that a name stored with no content still counts as
    // present.
    bool muxing_app_seen = false;
    bool writing_app_seen = false;
    for (const element& child : children(info)) {
        switch (child.id) {
            case muxing_app_id:
                record.muxing_app = string_value(child);
                muxing_app_seen = true;
                break;
            case writing_app_id:
                record.writing_app = string_value(child);
                writing_app_seen = true;
                break;
            case timestamp_scale_id: record.timestamp_scale = uint_value(child); break;
        }
    }
    if (!muxing_app_seen || !writing_app_seen) return std::nullopt;
    return record;
}

// Each required child sets its own bit, so a repeated child cannot stand in for a missing one:
// number, uid and type without a codec id give 1 | 2 | 4 = 7, not 15, and the entry is refused.
std::optional<document_track> read_track_entry(const element& entry) {
    constexpr unsigned number_seen = 1, uid_seen = 2, type_seen = 4, codec_id_seen = 8;
    constexpr unsigned complete = number_seen | uid_seen | type_seen | codec_id_seen;
    document_track track;
    unsigned seen = 0;
    for (const element& child : children(entry)) {
        switch (child.id) {
            case track_number_id:
                track.number = uint_value(child);
                seen |= number_seen;
                break;
            case track_uid_id:
                track.uid = uint_value(child);
                seen |= uid_seen;
                break;
            case track_type_id:
                track.type = static_cast<std::uint8_t>(uint_value(child));
                seen |= type_seen;
                break;
            case codec_id_id:
                track.codec_id = string_value(child);
                seen |= codec_id_seen;
                break;
            case codec_private_id:
                track.codec_private.assign(child.data.data(), child.data.data() + child.data.size());
                break;
            case name_id: track.name = padded_string_value(child); break;
            case language_id: track.language = padded_string_value(child); break;
            case language_bcp47_id: track.language_bcp47 = padded_string_value(child); break;
            // A repeated ContentEncodings replaces the whole list instead of adding to it.
            case content_encodings_id: track.encodings = read_content_encodings(child); break;
        }
    }
    if (seen != complete) return std::nullopt;
    return track;
}

// Without a complete entry the result is an empty list, not a failure; document::tracks keeps that
// list like any other and does not read again.
std::vector<document_track> read_document_tracks(const element& tracks) {
    std::vector<document_track> list;
    for (const element& child : children(tracks)) {
        if (child.id != track_entry_id) continue;
        if (auto track = read_track_entry(child)) list.push_back(std::move(*track));
    }
    return list;
}

}  // namespace matroska
