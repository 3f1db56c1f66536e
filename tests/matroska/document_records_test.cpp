/*
 * Checks how read_track_entry fills the content encodings and codec private data of a track record
 * from bytes built in memory. encodings_of wraps extra children in a complete TrackEntry, parses
 * it through track_of and flattens each encoding into an encoding_seen, so that whole lists can be
 * compared at once. Other cases call track_of directly and look at the optional record, which is
 * empty when the entry lacks a required field.
 */
#include "matroska/document_records.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/matroska_builder.hpp"
#include "support/ebml_writer.hpp"

namespace matroska {
namespace {

using namespace ebml_writer;
using matroska_builder::content_encodings;
using matroska_builder::encoding_fields;

// The entry must start with a readable element, since the result of read_element is dereferenced
// directly. Callers pass temporaries and use the record after those bytes are gone, so it must not
// point into them.
std::optional<document_track> track_of(const bytes& entry) {
    byte_span rest = span_of(entry);
    return read_track_entry(*read_element(rest));
}

// The fields of a record, in one comparable shape.
struct encoding_seen {
    std::uint64_t order, scope, type, algorithm;
    bytes settings;
    bool encryption;
    bool operator==(const encoding_seen&) const = default;
};
std::ostream& operator<<(std::ostream& out, const encoding_seen& e) {
    return out << "{order " << e.order << " scope " << e.scope << " type " << e.type << " algo "
               << e.algorithm << " settings " << e.settings.size() << " bytes"
               << (e.encryption ? " encrypted" : "") << "}";
}

std::vector<encoding_seen> encodings_of(const bytes& more) {
    const auto track = track_of(matroska_builder::track_entry(1, "S_TEXT/UTF8", 0x11, more));
    // An incomplete entry gives the same empty list as an entry without encodings.
    if (!track) return {};
    std::vector<encoding_seen> seen;
    for (const content_encoding& e : track->encodings) {
        seen.push_back({e.order, e.scope, e.type, e.compression_algorithm, e.compression_settings,
                        e.encryption_stored});
    }
    return seen;
}

// Scope is the one field here whose default is not zero: the expected record reads order 0, scope
// 1, type 0, algorithm 0, so a zero-filled one would not match.
TEST(content_encodings, fields_left_out_take_their_defaults) {
    // As mkvmerge writes zlib: a ContentEncoding whose ContentCompression is empty.
    EXPECT_EQ(encodings_of(content_encodings(encoding_fields{})),
              (std::vector<encoding_seen>{{0, 1, 0, 0, {}, false}}));
    // No ContentCompression at all.
    EXPECT_EQ(encodings_of(element_of(content_encodings_id, element_of(content_encoding_id))),
              (std::vector<encoding_seen>{{0, 1, 0, 0, {}, false}}));
    // Without a ContentEncodings there is no record at all, not one made of defaults.
    EXPECT_TRUE(encodings_of({}).empty());
}

TEST(content_encodings, stored_fields_are_kept_in_stored_order) {
    const bytes more = content_encodings(
        encoding_fields{.order = 1, .scope = 1, .type = 0, .algorithm = 3,
                        .settings = raw({0x78, 0xDA})},
        encoding_fields{.order = 0, .scope = 3, .algorithm = 1},
        encoding_fields{.order = 2, .type = 1, .encryption = true});
    // The orders 1, 0, 2 come back unsorted.
    EXPECT_EQ(encodings_of(more),
              (std::vector<encoding_seen>{{1, 1, 0, 3, raw({0x78, 0xDA}), false},
                                          {0, 3, 0, 1, {}, false},
                                          {2, 1, 1, 0, {}, true}}));
}

TEST(content_encodings, repeated_elements_replace_earlier_ones) {
    // A second ContentCompression replaces the first, settings included; a second
    // ContentEncodings replaces the whole list.
    const bytes two_compressions = element_of(
        content_encodings_id,
        element_of(content_encoding_id,
                element_of(content_compression_id, uint_element(content_comp_algo_id, 3),
                        element_of(content_comp_settings_id, raw({1, 2}))),
                element_of(content_compression_id, uint_element(content_comp_algo_id, 0))));
    // The settings {1, 2} are gone: the second compression starts from defaults, not from the
    // first.
    EXPECT_EQ(encodings_of(two_compressions),
              (std::vector<encoding_seen>{{0, 1, 0, 0, {}, false}}));

    const bytes two_lists = cat(content_encodings(encoding_fields{.algorithm = 1}),
                                content_encodings(encoding_fields{.algorithm = 3}));
    // One record with algorithm 3, not two with 1 and 3.
    EXPECT_EQ(encodings_of(two_lists), (std::vector<encoding_seen>{{0, 1, 0, 3, {}, false}}));
}

TEST(track_entry, keeps_the_codec_private_bytes_as_stored) {
    // The zero byte, 0xFF and line feed would expose trimming or text handling.
    const bytes palette = raw({'s', 'i', 'z', 'e', ':', 0, 0xFF, '\n'});
    const auto track = track_of(matroska_builder::track_entry(
        1, "S_VOBSUB", 0x11, element_of(codec_private_id, palette)));
    ASSERT_TRUE(track);
    EXPECT_EQ(track->codec_private, palette);
    EXPECT_TRUE(track_of(matroska_builder::track_entry(1, "S_TEXT/UTF8", 0x11, {}))->codec_private.empty());
}

// Number, UID and type are stored but no CodecID, so the entry is refused whatever its encodings
// hold.
TEST(content_encodings, do_not_make_an_entry_complete) {
    EXPECT_FALSE(track_of(element_of(track_entry_id, uint_element(track_number_id, 1),
                                  uint_element(track_uid_id, 2), uint_element(track_type_id, 0x11),
                                  content_encodings(encoding_fields{}))));
}

}  // namespace
}  // namespace matroska
