/*
 * Gives the numbers that element ids are compared with once read_element_id has read them. Since
 * the marker bit stays in, a plain integer comparison is enough, and the value also tells the
 * stored length: the zero bits before the first set bit of its first byte, plus one. The walks,
 * the child sets that end elements of unknown size and the header checks all match against these
 * constants.
 */
#pragma once

#include <cstdint>

namespace matroska {

// Element ids as stored, length-marker bit kept, named after the EBML and Matroska elements.
using element_id = std::uint32_t;

// EBML header and its children.
inline constexpr element_id ebml_id = 0x1A45DFA3;
// 0x42 is 0100 0010 in binary: one zero bit before the marker, so the id takes two bytes.
inline constexpr element_id doc_type_id = 0x4282;
inline constexpr element_id doc_type_read_version_id = 0x4285;
inline constexpr element_id ebml_max_id_length_id = 0x42F2;
inline constexpr element_id ebml_max_size_length_id = 0x42F3;

// Segment and its top-level children.
inline constexpr element_id segment_id = 0x18538067;
// From here to tags_id stand the ids is_top_level_id accepts. next_top_level_element looks only at
// bytes 0x10 to 0x1F, so an id with another first byte would be missed by its scan.
inline constexpr element_id seek_head_id = 0x114D9B74;
inline constexpr element_id info_id = 0x1549A966;
inline constexpr element_id tracks_id = 0x1654AE6B;
inline constexpr element_id chapters_id = 0x1043A770;
inline constexpr element_id cluster_id = 0x1F43B675;
inline constexpr element_id cues_id = 0x1C53BB6B;
inline constexpr element_id attachments_id = 0x1941A469;
inline constexpr element_id tags_id = 0x1254C367;

// SeekHead.
inline constexpr element_id seek_entry_id = 0x4DBB;
inline constexpr element_id seek_id_id = 0x53AB;
inline constexpr element_id seek_position_id = 0x53AC;

// Info.
inline constexpr element_id muxing_app_id = 0x4D80;
inline constexpr element_id writing_app_id = 0x5741;
// 0x2A is 0010 1010, hence three bytes. document_info starts with 1000000 ns, so a tick is one
// millisecond unless a stored value replaces it.
inline constexpr element_id timestamp_scale_id = 0x2AD7B1;

// Tracks.
inline constexpr element_id track_entry_id = 0xAE;
inline constexpr element_id track_number_id = 0xD7;
inline constexpr element_id track_uid_id = 0x73C5;
inline constexpr element_id track_type_id = 0x83;
inline constexpr element_id codec_id_id = 0x86;
inline constexpr element_id codec_private_id = 0x63A2;
inline constexpr element_id name_id = 0x536E;
inline constexpr element_id language_id = 0x22B59C;
// Differs from language_id in the lowest bit alone, so the two are told apart only by comparing
// the whole id.
inline constexpr element_id language_bcp47_id = 0x22B59D;

// A track's content encodings.
inline constexpr element_id content_encodings_id = 0x6D80;
inline constexpr element_id content_encoding_id = 0x6240;
inline constexpr element_id content_encoding_order_id = 0x5031;
inline constexpr element_id content_encoding_scope_id = 0x5032;
inline constexpr element_id content_encoding_type_id = 0x5033;
inline constexpr element_id content_compression_id = 0x5034;
inline constexpr element_id content_comp_algo_id = 0x4254;
// For header stripping these bytes go back in front of each frame; empty settings add no decoding
// step.
inline constexpr element_id content_comp_settings_id = 0x4255;
inline constexpr element_id content_encryption_id = 0x5035;

// Cluster.
inline constexpr element_id timestamp_id = 0xE7;
inline constexpr element_id silent_tracks_id = 0x5854;
inline constexpr element_id position_id = 0xA7;
inline constexpr element_id prev_size_id = 0xAB;
inline constexpr element_id simple_block_id = 0xA3;
inline constexpr element_id block_group_id = 0xA0;
inline constexpr element_id encrypted_block_id = 0xAF;

// BlockGroup.
inline constexpr element_id block_id = 0xA1;
// An id added to this group belongs in is_block_group_child_id too, otherwise it counts as the end
// of a BlockGroup of unknown size.
inline constexpr element_id block_virtual_id = 0xA2;
inline constexpr element_id block_additions_id = 0x75A1;
// Counted in ticks like the timestamps: 2000 at a scale of 1000000 is two seconds.
inline constexpr element_id block_duration_id = 0x9B;
inline constexpr element_id reference_priority_id = 0xFA;
inline constexpr element_id reference_block_id = 0xFB;
inline constexpr element_id reference_virtual_id = 0xFD;
inline constexpr element_id codec_state_id = 0xA4;
inline constexpr element_id discard_padding_id = 0x75A2;
inline constexpr element_id slices_id = 0x8E;
inline constexpr element_id reference_frame_id = 0xC8;

// Cues.
inline constexpr element_id cue_point_id = 0xBB;
inline constexpr element_id cue_time_id = 0xB3;
inline constexpr element_id cue_track_positions_id = 0xB7;
inline constexpr element_id cue_track_id = 0xF7;
inline constexpr element_id cue_cluster_position_id = 0xF1;
inline constexpr element_id cue_relative_position_id = 0xF0;
inline constexpr element_id cue_block_number_id = 0x5378;

// Tags.
inline constexpr element_id tag_id = 0x7373;
inline constexpr element_id targets_id = 0x63C0;
inline constexpr element_id tag_track_uid_id = 0x63C5;
inline constexpr element_id simple_tag_id = 0x67C8;
inline constexpr element_id tag_name_id = 0x45A3;
inline constexpr element_id tag_string_id = 0x4487;

// Global elements.
inline constexpr element_id crc_32_id = 0xBF;
// Also the id of a default-constructed element, so a missing child from find_child_or_empty looks
// like a stored Void without data.
inline constexpr element_id void_id = 0xEC;

}  // namespace matroska
