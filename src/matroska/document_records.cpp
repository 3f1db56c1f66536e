#include "matroska/document_records.hpp"

#include <string_view>
#include <utility>

namespace matroska {

namespace {

std::string padded_string_value(const element& e) {
    const std::string_view stored = e.data.chars();
    return std::string(stored.substr(0, stored.find('\0')));
}

}  // namespace

std::optional<document_info> read_document_info(const element& info) {
    document_info record;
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
            case name_id: track.name = padded_string_value(child); break;
            case language_id: track.language = padded_string_value(child); break;
            case language_bcp47_id: track.language_bcp47 = padded_string_value(child); break;
        }
    }
    if (seen != complete) return std::nullopt;
    return track;
}

std::vector<document_track> read_document_tracks(const element& tracks) {
    std::vector<document_track> list;
    for (const element& child : children(tracks)) {
        if (child.id != track_entry_id) continue;
        if (auto track = read_track_entry(child)) list.push_back(std::move(*track));
    }
    return list;
}

}  // namespace matroska
