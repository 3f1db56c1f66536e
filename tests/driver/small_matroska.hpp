#pragma once

// Small Matroska files spelled out byte by byte, for the search and the run loop.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "matroska/element_ids.hpp"
#include "support/ebml_writer.hpp"
#include "support/temporary_folder.hpp"

namespace cuesift::testing {

struct small_track {
    std::uint64_t number;
    std::string codec_id;
};

struct small_block {
    std::uint64_t track_number;  // below 127, so it takes one byte
    std::int16_t timecode;       // milliseconds from the cluster's timestamp
    std::string payload;
};

// EBML header, Segment with a SeekHead naming Info and Tracks, Info (millisecond ticks), the
// tracks, and one cluster at `cluster_timestamp` ms holding the blocks as SimpleBlocks.
inline ebml_writer::bytes small_matroska(const std::vector<small_track>& tracks,
                                         std::uint64_t cluster_timestamp,
                                         const std::vector<small_block>& blocks) {
    using namespace ebml_writer;
    using namespace matroska;
    const bytes header = element(ebml_id, string_element(doc_type_id, "matroska"),
                                 uint_element(doc_type_read_version_id, 2));
    const bytes info = element(info_id, uint_element(timestamp_scale_id, 1'000'000),
                               string_element(muxing_app_id, "test"),
                               string_element(writing_app_id, "test"));
    bytes entries;
    std::uint64_t uid = 1;
    for (const small_track& track : tracks) {
        entries = cat(entries, element(track_entry_id, uint_element(track_number_id, track.number),
                                       uint_element(track_uid_id, uid++),
                                       uint_element(track_type_id, 0x11),
                                       string_element(codec_id_id, track.codec_id)));
    }
    const bytes track_list = element(tracks_id, entries);
    bytes cluster_data = uint_element(timestamp_id, cluster_timestamp);
    for (const small_block& block : blocks) {
        const auto timecode = static_cast<std::uint16_t>(block.timecode);
        const bytes block_header = raw({static_cast<int>(0x80 | block.track_number),
                                        timecode >> 8, timecode & 0xFF, 0x80});
        cluster_data = cat(cluster_data,
                           element(simple_block_id, block_header,
                                   bytes(block.payload.begin(), block.payload.end())));
    }
    const bytes cluster = element(cluster_id, cluster_data);

    // Positions in eight bytes each, so the SeekHead's size does not depend on them.
    const auto seek_head = [&](std::uint64_t info_at, std::uint64_t tracks_at) {
        return element(seek_head_id,
                       element(seek_entry_id, element(seek_id_id, id_bytes(info_id)),
                               uint_element(seek_position_id, info_at, 8)),
                       element(seek_entry_id, element(seek_id_id, id_bytes(tracks_id)),
                               uint_element(seek_position_id, tracks_at, 8)));
    };
    const std::uint64_t info_at = seek_head(0, 0).size();
    const bytes segment_data = cat(seek_head(info_at, info_at + info.size()), info, track_list,
                                   cluster);
    return cat(header, element(segment_id, segment_data));
}

inline void write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void write_file(const std::filesystem::path& path, const ebml_writer::bytes& bytes) {
    write_file(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace cuesift::testing
