#pragma once

// Whole Matroska files with Cues and statistics tags, as mkvmerge lays them out, spelled out by
// the EBML writer so that a test can break one piece of the index at a time:
//   indexed_file file = two_subtitle_tracks();
//   file.cues.pop_back();                  // one frame without a cue
//   const bytes data = build(file);

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "matroska/element_ids.hpp"
#include "support/ebml_writer.hpp"

namespace indexed_file_builder {

using ebml_writer::bytes;

struct built_track {
    std::uint8_t number = 0;  // below 127: one byte in a block
    std::string codec_id;
    std::uint64_t uid() const { return 1000 + number; }
};

struct built_block {
    std::uint8_t track = 0;
    std::int16_t timecode = 0;
    std::vector<std::string> frames;  // more than one: Xiph lacing
    bool in_block_group = false;      // a BlockGroup with a BlockDuration, as mkvmerge stores text
    std::optional<std::uint64_t> duration = 500;  // the group's BlockDuration, when it has one
    bool duration_first = false;                  // the BlockDuration stored before the Block
    bool unknown_size = false;  // a SimpleBlock whose size field says unknown
};

struct built_cluster {
    std::uint64_t timestamp = 0;  // milliseconds
    std::vector<built_block> blocks;
    bool unknown_size = false;
};

// A cue point for one block; the positions are worked out from the layout.
struct built_cue {
    std::uint8_t track = 0;
    std::size_t cluster = 0;
    std::size_t block = 0;
    bool at_inner_block = false;  // the Block inside the BlockGroup, as some mkvmerge versions
    std::uint64_t skew = 0;       // added to the relative position, to point inside an element
};

// A Tag with the statistics mkvmerge writes for one track.
struct built_tag {
    std::uint64_t track_uid = 0;
    std::optional<std::string> number_of_frames;
    std::optional<std::string> writing_app;  // _STATISTICS_WRITING_APP
};

struct indexed_file {
    std::string writing_app = "mkvmerge v74.0.0 ('You Oughta Know') 64-bit";
    bool with_info = true;
    std::vector<built_track> tracks;
    std::vector<built_cluster> clusters;
    std::vector<built_cue> cues;
    std::vector<built_tag> tags;
    bool seek_cues = true;
    bool seek_tags = true;
};

// One cue for every block of the given tracks, in time order as mkvmerge stores them (which is
// not always the order of the blocks in the file).
inline std::vector<built_cue> cues_for_every_block(const indexed_file& file,
                                                   const std::vector<std::uint8_t>& tracks) {
    std::vector<built_cue> cues;
    for (std::size_t c = 0; c < file.clusters.size(); ++c) {
        for (std::size_t b = 0; b < file.clusters[c].blocks.size(); ++b) {
            for (const std::uint8_t track : tracks) {
                if (file.clusters[c].blocks[b].track == track) cues.push_back({track, c, b});
            }
        }
    }
    const auto time = [&](const built_cue& cue) {
        return static_cast<std::int64_t>(file.clusters[cue.cluster].timestamp) +
               file.clusters[cue.cluster].blocks[cue.block].timecode;
    };
    std::stable_sort(cues.begin(), cues.end(),
                     [&](const built_cue& a, const built_cue& b) { return time(a) < time(b); });
    return cues;
}

// The statistics Tag of every track, with its true frame count and the file's writing app.
inline std::vector<built_tag> true_statistics(const indexed_file& file) {
    std::vector<built_tag> tags;
    for (const built_track& track : file.tracks) {
        std::size_t frames = 0;
        for (const built_cluster& cluster : file.clusters) {
            for (const built_block& block : cluster.blocks) {
                if (block.track == track.number) frames += block.frames.size();
            }
        }
        tags.push_back({track.uid(), std::to_string(frames), file.writing_app});
    }
    return tags;
}

// A small file as mkvmerge writes one: a video track and three subtitle tracks over three
// Clusters, text in BlockGroups and SimpleBlocks, a cue for every block and true statistics for
// every track.
inline indexed_file subtitle_file() {
    indexed_file file;
    file.tracks = {{1, "V_VP8"}, {2, "S_TEXT/UTF8"}, {3, "S_TEXT/ASS"}, {4, "S_TEXT/UTF8"}};
    file.clusters = {
        {0,
         {{1, 0, {"key frame 0"}},
          {2, 100, {"Hello one"}, true},
          {3, 150, {"0,0,Default,,0,0,0,,Sign: hello"}, true},
          {1, 40, {"frame 1"}},
          {4, 200, {"Bonjour"}}}},
        {1000,
         {{1, 0, {"key frame 1"}},
          {2, 300, {"<i>hello two</i>"}, true},
          {3, 500, {"1,0,Default,,0,0,0,,Second sign"}, true},
          {4, 250, {"Encore"}}}},  // stored after later subtitles: cue order is not file order
        {2000,
         {{1, 0, {"key frame 2"}},
          {2, 100, {"third, hello"}, true},
          {4, 700, {"Au revoir"}, true}}},
    };
    file.cues = cues_for_every_block(file, {1, 2, 3, 4});
    file.tags = true_statistics(file);
    return file;
}

namespace detail {

using namespace ebml_writer;
using namespace matroska;

// The Block or SimpleBlock data: header, Xiph lace sizes when laced, the frames.
inline bytes block_data(const built_block& block) {
    const auto timecode = static_cast<std::uint16_t>(block.timecode);
    const bool laced = block.frames.size() > 1;
    bytes data = raw({0x80 | block.track, timecode >> 8, timecode & 0xFF, laced ? 0x02 : 0x00});
    if (laced) {
        data.push_back(static_cast<std::uint8_t>(block.frames.size() - 1));
        for (std::size_t i = 0; i + 1 < block.frames.size(); ++i) {
            std::size_t size = block.frames[i].size();
            for (; size >= 255; size -= 255) data.push_back(255);
            data.push_back(static_cast<std::uint8_t>(size));
        }
    }
    for (const std::string& frame : block.frames) data.insert(data.end(), frame.begin(), frame.end());
    return data;
}

inline bytes block_duration(const built_block& block) {
    return block.duration ? uint_element(block_duration_id, *block.duration) : bytes{};
}

inline bytes block_group_data(const built_block& block) {
    const bytes inner = element_of(block_id, block_data(block));
    return block.duration_first ? cat(block_duration(block), inner)
                                : cat(inner, block_duration(block));
}

inline bytes block_bytes(const built_block& block) {
    if (block.in_block_group) return element_of(block_group_id, block_group_data(block));
    if (block.unknown_size) return element_unknown(simple_block_id, 8, block_data(block));
    return element_of(simple_block_id, block_data(block));
}

// Where the Block inside a BlockGroup starts: after the group's id and size, and its duration when
// that comes first.
inline std::uint64_t inner_block_offset(const built_block& block) {
    return id_bytes(block_group_id).size() + minimal_width(block_group_data(block).size()) +
           (block.duration_first ? block_duration(block).size() : 0);
}

// A Cluster's data: its Timestamp, then its blocks, each block's offset from the data's start
// noted in `offsets`.
inline bytes cluster_data(const built_cluster& cluster, std::vector<std::uint64_t>& offsets) {
    bytes data = uint_element(timestamp_id, cluster.timestamp);
    for (const built_block& block : cluster.blocks) {
        offsets.push_back(data.size());
        data = cat(data, block_bytes(block));
    }
    return data;
}

inline bytes seek_entry(std::uint32_t id, std::uint64_t position) {
    return element_of(seek_entry_id, element_of(seek_id_id, id_bytes(id)),
                   uint_element(seek_position_id, position, 8));
}

}  // namespace detail

// The EBML header, then a Segment holding: SeekHead, Info, Tracks, the Clusters, Cues, Tags.
inline bytes build(const indexed_file& file) {
    using namespace detail;
    const bytes header = element_of(ebml_id, string_element(doc_type_id, "matroska"));
    const bytes info = file.with_info
                           ? element_of(info_id, uint_element(timestamp_scale_id, 1'000'000),
                                     string_element(muxing_app_id, "libebml + libmatroska"),
                                     string_element(writing_app_id, file.writing_app))
                           : bytes{};
    bytes entries;
    for (const built_track& track : file.tracks) {
        entries = cat(entries, element_of(track_entry_id, uint_element(track_number_id, track.number),
                                       uint_element(track_uid_id, track.uid()),
                                       uint_element(track_type_id, 0x11),
                                       string_element(codec_id_id, track.codec_id)));
    }
    const bytes tracks = element_of(tracks_id, entries);

    // Eight-byte positions: the SeekHead's size does not depend on them.
    const auto seek_head = [&](std::uint64_t info_at, std::uint64_t tracks_at, std::uint64_t cues_at,
                               std::uint64_t tags_at) {
        bytes named = cat(file.with_info ? seek_entry(info_id, info_at) : bytes{},
                          seek_entry(tracks_id, tracks_at));
        if (file.seek_cues) named = cat(named, seek_entry(cues_id, cues_at));
        if (file.seek_tags) named = cat(named, seek_entry(tags_id, tags_at));
        return element_sized(seek_head_id, 8, named);
    };
    const std::uint64_t info_at = seek_head(0, 0, 0, 0).size();
    const std::uint64_t tracks_at = info_at + info.size();

    bytes clusters;
    std::vector<std::uint64_t> cluster_positions;
    std::vector<std::vector<std::uint64_t>> block_offsets;
    for (const built_cluster& cluster : file.clusters) {
        cluster_positions.push_back(tracks_at + tracks.size() + clusters.size());
        block_offsets.emplace_back();
        const bytes data = cluster_data(cluster, block_offsets.back());
        clusters = cat(clusters, cluster.unknown_size ? element_unknown(cluster_id, 8, data)
                                                      : element_of(cluster_id, data));
    }

    bytes points;
    for (const built_cue& cue : file.cues) {
        const built_block& block = file.clusters.at(cue.cluster).blocks.at(cue.block);
        std::uint64_t relative = block_offsets[cue.cluster][cue.block];
        if (cue.at_inner_block) relative += inner_block_offset(block);
        relative += cue.skew;
        points = cat(points,
                     element_of(cue_point_id,
                             uint_element(cue_time_id, file.clusters[cue.cluster].timestamp +
                                                           static_cast<std::uint64_t>(block.timecode)),
                             element_of(cue_track_positions_id, uint_element(cue_track_id, cue.track),
                                     uint_element(cue_cluster_position_id,
                                                  cluster_positions[cue.cluster]),
                                     uint_element(cue_relative_position_id, relative))));
    }
    const bytes cues = element_of(cues_id, points);

    bytes tag_list;
    for (const built_tag& tag : file.tags) {
        bytes simple_tags;
        const auto simple = [&](std::string_view name, const std::optional<std::string>& value) {
            if (!value) return;
            simple_tags = cat(simple_tags, element_of(simple_tag_id, string_element(tag_name_id, name),
                                                   string_element(tag_string_id, *value)));
        };
        simple("NUMBER_OF_FRAMES", tag.number_of_frames);
        simple("_STATISTICS_WRITING_APP", tag.writing_app);
        tag_list = cat(tag_list,
                       element_of(tag_id, element_of(targets_id, uint_element(tag_track_uid_id, tag.track_uid)),
                               simple_tags));
    }
    const bytes tags = element_of(tags_id, tag_list);

    const std::uint64_t cues_at = tracks_at + tracks.size() + clusters.size();
    const bytes segment_data = cat(seek_head(info_at, tracks_at, cues_at, cues_at + cues.size()), info,
                                   tracks, clusters, cues, tags);
    return cat(header, element_of(segment_id, segment_data));
}

}  // namespace indexed_file_builder
