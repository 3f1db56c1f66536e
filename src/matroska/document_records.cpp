#include "matroska/document_records.hpp"

namespace matroska {

std::shared_ptr<const document_info> read_document_info(const element& info) {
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
    if (!muxing_app_seen || !writing_app_seen) return nullptr;
    return std::make_shared<const document_info>(std::move(record));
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
        }
    }
    if (seen != complete) return std::nullopt;
    return track;
}

std::vector<std::shared_ptr<const document_track>> read_document_tracks(const element& tracks) {
    std::vector<std::shared_ptr<const document_track>> list;
    for (const element& child : children(tracks)) {
        if (child.id != track_entry_id) continue;
        if (auto track = read_track_entry(child)) {
            list.push_back(std::make_shared<const document_track>(std::move(*track)));
        }
    }
    return list;
}

}  // namespace matroska
