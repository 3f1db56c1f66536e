/*
 * Checks opening a document and reading its Info and Tracks on demand, using small files assembled
 * in memory. The constructor checks the EBML header and the Segment and throws on the first
 * problem; info() and tracks() then find their element through a leading SeekHead or, failing
 * that, by searching the Segment's children. A successful read is kept and returned again by
 * reference, while a failed one throws on each call. Codec IDs and app names tell which of several
 * candidates was read.
 */
#include "matroska/document.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/ebml_writer.hpp"
#include "support/matroska_builder.hpp"
#include "support/thrown_message.hpp"

namespace matroska {
namespace {

using namespace ebml_writer;
using namespace matroska_builder;
using cuesift::testing::thrown_message;

// The Cluster gives the Segment some data, because a Segment of size 0 is refused as empty.
bytes segment_with_one_cluster() { return element_of(segment_id, element_of(cluster_id)); }

struct opening_case {
    const char* name;
    bytes file;
    std::string message;  // empty: the document opens
};
void PrintTo(const opening_case& c, std::ostream* out) { *out << c.name; }

class document_opening : public ::testing::TestWithParam<opening_case> {};

// The document is built and dropped inside the callable, so the constructor alone decides the
// outcome.
TEST_P(document_opening, checks_header_and_segment_in_order) {
    const opening_case& c = GetParam();
    EXPECT_EQ(thrown_message([&] { document opened(span_of(c.file)); }), c.message);
}

// Follows the header with a valid Segment, so a refusal can come from the header children alone.
bytes with_header(const bytes& header_children) {
    return cat(element_of(ebml_id, header_children), segment_with_one_cluster());
}

const std::string doc_type_message = "DocType MUST be \"matroska\" or \"webm\"";

// Header children are checked in stored order: DocType avi before EBMLMaxIDLength 5 reports the
// DocType, and the reverse order reports the length. Trailing zero bytes of a DocType are dropped
// before comparing, so webm plus two zeros passes, while a zero inside or a lone zero does not;
// the string_view lengths are explicit because a plain literal would end at its first zero. An
// absent value is accepted. The Segment must directly follow the header, so even a Void between
// them is an error.
INSTANTIATE_TEST_SUITE_P(
    messages, document_opening,
    ::testing::Values(
        opening_case{"empty_file", {}, "Not a matroska file!"},
        opening_case{"leading_garbage", cat(raw({0x00}), with_header({})), "Not a matroska file!"},
        opening_case{"segment_first", segment_with_one_cluster(), "Not a matroska file!"},
        opening_case{"header_id_cut", raw({0x1A, 0x45, 0xDF, 0xA3}), "Not a matroska file!"},
        opening_case{"no_doc_type_is_accepted", with_header({}), ""},
        opening_case{"doc_type_webm", with_header(string_element(doc_type_id, "webm")), ""},
        opening_case{"doc_type_upper_case", with_header(string_element(doc_type_id, "MATROSKA")),
                     doc_type_message},
        opening_case{"doc_type_padded_with_zero_bytes",
                     with_header(string_element(doc_type_id, std::string_view("webm\0\0", 6))), ""},
        opening_case{"doc_type_only_zero_bytes",
                     with_header(string_element(doc_type_id, std::string_view("\0", 1))),
                     doc_type_message},
        opening_case{"doc_type_zero_byte_inside",
                     with_header(string_element(doc_type_id, std::string_view("we\0bm", 5))),
                     doc_type_message},
        opening_case{"doc_type_mkv", with_header(string_element(doc_type_id, "mkv")), doc_type_message},
        opening_case{"read_version_4", with_header(uint_element(doc_type_read_version_id, 4)), ""},
        opening_case{"read_version_5", with_header(uint_element(doc_type_read_version_id, 5)),
                     "Unable to read Matroska files newer than 4."},
        opening_case{"max_id_length_4", with_header(uint_element(ebml_max_id_length_id, 4)), ""},
        opening_case{"max_id_length_8", with_header(uint_element(ebml_max_id_length_id, 8)),
                     "EBMLMaxIDLength MUST be 4"},
        opening_case{"max_size_length_1", with_header(uint_element(ebml_max_size_length_id, 1)), ""},
        opening_case{"max_size_length_8", with_header(uint_element(ebml_max_size_length_id, 8)), ""},
        opening_case{"max_size_length_0", with_header(uint_element(ebml_max_size_length_id, 0)),
                     "EBMLMaxSizeLength MUST be between 1 and 8 inclusive"},
        opening_case{"max_size_length_9", with_header(uint_element(ebml_max_size_length_id, 9)),
                     "EBMLMaxSizeLength MUST be between 1 and 8 inclusive"},
        opening_case{"first_stored_wrong_value_decides",
                     with_header(cat(string_element(doc_type_id, "avi"),
                                     uint_element(ebml_max_id_length_id, 5))),
                     doc_type_message},
        opening_case{"first_stored_wrong_value_decides_reversed",
                     with_header(cat(uint_element(ebml_max_id_length_id, 5),
                                     string_element(doc_type_id, "avi"))),
                     "EBMLMaxIDLength MUST be 4"},
        opening_case{"void_before_segment",
                     cat(matroska_header(), element_of(void_id, raw({0})), segment_with_one_cluster()),
                     "Invalid matroska file - missing segment"},
        opening_case{"nothing_after_header", matroska_header(),
                     "Invalid matroska file - missing segment"},
        opening_case{"segment_of_size_0", cat(matroska_header(), element_of(segment_id)),
                     "Invalid matroska file - empty segment"},
        opening_case{"segment_of_unknown_size",
                     cat(matroska_header(), element_unknown(segment_id, 8, element_of(cluster_id))),
                     ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Both hold one track with number 1 and differ in codec ID, so the ID found tells which Tracks was
// read.
const bytes tracks_a = element_of(tracks_id, track_entry(1, "A"));
const bytes tracks_b = element_of(tracks_id, track_entry(1, "B"));

// Takes the document by value, so tracks() runs on the parameter and the list must not be used
// after the return; the codec ID is copied out. A Tracks without entries gives "none", whereas a
// missing Tracks makes tracks() throw.
std::string codec_of_first_track(document opened) {
    const auto& list = opened.tracks();
    return list.empty() ? std::string("none") : list.front().codec_id;
}

// In an entry the second number is an index into children: {tracks_id, 1} points at the second
// one. With -1, the third number is a position in the Segment data, where 0 is the SeekHead
// itself.
struct seek_case {
    const char* name;
    std::vector<seek_to> entries;
    std::vector<bytes> children;  // after the SeekHead
    std::string codec;            // of the first track found
};
void PrintTo(const seek_case& c, std::ostream* out) { *out << c.name; }

class seek_head_reading : public ::testing::TestWithParam<seek_case> {};

TEST_P(seek_head_reading, finds_tracks_where_entries_point) {
    const seek_case& c = GetParam();
    const bytes file = cat(matroska_header(),
                           element_of(segment_id, seek_head_then(c.entries, c.children)));
    document opened(span_of(file));
    EXPECT_EQ(codec_of_first_track(opened), c.codec);
}

// A search would give B, so each A expected here depends on a usable entry. With entries for child
// 1 and then child 0, the later replaces the earlier and A is read. An entry that leads to an Info
// instead of a Tracks, or to position 1048576 beyond the end of the file, is dropped without
// disturbing the good entry before it. A SeekHead that names itself must not be followed again, or
// reading would never end.
INSTANTIATE_TEST_SUITE_P(
    entries, seek_head_reading,
    ::testing::Values(
        // A named Tracks is used without searching, which would take the last one (B).
        seek_case{"named_tracks_used", {{tracks_id, 0}}, {tracks_a, tracks_b}, "A"},
        seek_case{"unnamed_tracks_searched_last_wins", {}, {tracks_a, tracks_b}, "B"},
        seek_case{"last_entry_wins", {{tracks_id, 1}, {tracks_id, 0}}, {tracks_a, tracks_b}, "A"},
        seek_case{"entry_at_wrong_id_ignored", {{tracks_id, 0}, {tracks_id, 2}},
                  {tracks_a, tracks_b, segment_info()}, "A"},
        seek_case{"entry_past_the_end_ignored",
                  {{tracks_id, 0}, {tracks_id, -1, 1u << 20}}, {tracks_a, tracks_b}, "A"},
        seek_case{"seek_head_naming_itself", {{seek_head_id, -1, 0}, {tracks_id, 0}},
                  {tracks_a, tracks_b}, "A"}),
    [](const auto& info) { return std::string(info.param.name); });

// SeekHead 1 names SeekHead 2 and then Tracks A; SeekHead 2 names SeekHead 1 and Tracks B.
// SeekHead 2 is read at once, so A, named later, wins; the cycle back to SeekHead 1 is skipped.
TEST(seek_head, follows_named_seek_heads_at_once_and_ends_on_a_cycle) {
    // Measures the first SeekHead with zero positions, because its size is needed to compute the
    // positions it will store. This works only while the size does not depend on the position
    // values.
    const bytes probe = seek_head({{seek_head_id, 0}, {tracks_id, 0}});
    // Positions count from the start of the Segment's data, so the first SeekHead is at 0 and the
    // second starts right after it.
    const std::uint64_t second_at = probe.size();
    const bytes second_probe = seek_head({{seek_head_id, 0}, {tracks_id, 0}});
    const std::uint64_t tracks_a_at = second_at + second_probe.size();
    const std::uint64_t tracks_b_at = tracks_a_at + tracks_a.size();
    const bytes file = file_of(seek_head({{seek_head_id, second_at}, {tracks_id, tracks_a_at}}),
                               seek_head({{seek_head_id, 0}, {tracks_id, tracks_b_at}}), tracks_a,
                               tracks_b);
    document opened(span_of(file));
    // Putting SeekHead 2 off until SeekHead 1 was finished would make B the last one named.
    EXPECT_EQ(codec_of_first_track(opened), "A");
}

TEST(seek_head, entry_missing_seek_id_or_position_is_passed_over) {
    // The first entry has a position but no ID, the second an ID but no position. Neither can be
    // used, so Tracks is searched for and the last one, B, is taken.
    const bytes head = element_of(seek_head_id,
                                  element_of(seek_entry_id, uint_element(seek_position_id, 0, 8)),
                                  element_of(seek_entry_id, element_of(seek_id_id, id_bytes(tracks_id))));
    const bytes file = file_of(head, tracks_a, tracks_b);
    EXPECT_EQ(codec_of_first_track(document(span_of(file))), "B");
}

TEST(seek_head, only_a_first_child_seek_head_is_read) {
    const bytes late_head = seek_head_then({{tracks_id, 0}}, {tracks_a});
    const bytes file = file_of(element_of(void_id, raw({0, 0})), late_head, tracks_b);
    EXPECT_EQ(codec_of_first_track(document(span_of(file))), "B");
}

// An absent scale becomes 1000000, but a stored one of zero width reads as 0: the default depends
// on the element being absent, not on its value. Of repeated children the last counts, so x then m
// gives m, and 5 then 1000 gives 1000.
TEST(info, named_by_seek_head_with_defaults_and_zero_scale) {
    struct {
        const char* name;
        bytes info;
        std::uint64_t scale;
    } const cases[] = {
        {"scale_absent", segment_info("m", "w"), 1000000},
        {"scale_zero", element_of(info_id, string_element(muxing_app_id, "m"),
                                  string_element(writing_app_id, "w"),
                                  uint_element(timestamp_scale_id, 0, 0)),
         0},
        {"repeated_child_replaces", element_of(info_id, string_element(muxing_app_id, "x"),
                                               uint_element(timestamp_scale_id, 5),
                                               string_element(writing_app_id, "w"),
                                               string_element(muxing_app_id, "m"),
                                               uint_element(timestamp_scale_id, 1000)),
         1000},
    };
    for (const auto& c : cases) {
        const bytes file = file_of(seek_head_then({{info_id, 0}}, {c.info}));
        document opened(span_of(file));
        const document_info& record = opened.info();
        EXPECT_EQ(record.muxing_app, "m") << c.name;
        EXPECT_EQ(record.writing_app, "w") << c.name;
        EXPECT_EQ(record.timestamp_scale, c.scale) << c.name;
        EXPECT_EQ(&opened.info(), &record) << c.name;  // cached
    }
}

TEST(info, fails_without_both_apps_and_is_not_cached) {
    const bytes only_muxing = element_of(info_id, string_element(muxing_app_id, "m"));
    const bytes only_writing = element_of(info_id, string_element(writing_app_id, "w"));
    for (const bytes& bad : {only_muxing, only_writing}) {
        const bytes file = file_of(seek_head_then({{info_id, 0}}, {bad}));
        document opened(span_of(file));
        EXPECT_EQ(thrown_message([&] { opened.info(); }), "Failed to read info member");
        // The second call must fail again; a failure remembered as an empty record would come back
        // without an error.
        EXPECT_EQ(thrown_message([&] { opened.info(); }), "Failed to read info member");
    }
    const bytes no_info = file_of(seek_head_then({}, {tracks_a}));
    EXPECT_EQ(thrown_message([&] { document(span_of(no_info)).info(); }),
              "Failed to read info member");
}

// Live recordings have no SeekHead: Info is taken from the Segment's top level (the first one).
TEST(info, found_without_seek_head) {
    const bytes file = file_of(segment_info("first", "w"), tracks_a, segment_info("second", "w"),
                               element_of(cluster_id));
    document opened(span_of(file));
    // The search for Info takes the first one, unlike the search for Tracks, which takes the last.
    EXPECT_EQ(opened.info().muxing_app, "first");
    EXPECT_EQ(codec_of_first_track(opened), "A");
}

// The search for Info leaves a Tracks named by the SeekHead alone, and the reverse.
TEST(info, searched_when_only_tracks_is_named) {
    // Tracks A is named and Info is not, so info() has to search. It is called before the tracks
    // are read: a search that also recorded Tracks would leave B here instead of A.
    const bytes file =
        file_of(seek_head_then({{tracks_id, 0}}, {tracks_a, segment_info("found", "w"), tracks_b}));
    document opened(span_of(file));
    EXPECT_EQ(opened.info().muxing_app, "found");
    EXPECT_EQ(codec_of_first_track(opened), "A");

    // The named Info is child 1; a search would have returned the first instead.
    const bytes named_info = file_of(
        seek_head_then({{info_id, 1}}, {segment_info("first", "w"), segment_info("named", "w"), tracks_a}));
    document other(span_of(named_info));
    EXPECT_EQ(codec_of_first_track(other), "A");
    EXPECT_EQ(other.info().muxing_app, "named");
}

TEST(tracks, reads_complete_entries_in_order) {
    // Has no CodecID, so it is dropped and the list goes from track 1 to track 3.
    const bytes no_codec = element_of(track_entry_id, uint_element(track_number_id, 2),
                                      uint_element(track_uid_id, 7), uint_element(track_type_id, 1));
    // The type 0x0111 is stored in two bytes and only its low byte, 0x11, is kept. The codec ID is
    // 11 characters and a zero byte; unlike a DocType it keeps the zero, hence the explicit length
    // 12.
    const bytes wide_type = element_of(track_entry_id, uint_element(track_number_id, 3),
                                       uint_element(track_uid_id, 9), uint_element(track_type_id, 0x0111, 2),
                                       string_element(codec_id_id, std::string_view("S_TEXT/UTF8\0", 12)),
                                       string_element(0x536E, "name"));
    const bytes file = file_of(element_of(tracks_id, track_entry(1, "V_VP8", 1), no_codec,
                                          element_of(void_id), wide_type),
                               element_of(cluster_id));
    document opened(span_of(file));
    const auto& list = opened.tracks();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].number, 1u);
    EXPECT_EQ(list[0].uid, 1001u);
    EXPECT_EQ(list[0].type, 1);
    EXPECT_EQ(list[0].codec_id, "V_VP8");
    EXPECT_EQ(list[1].number, 3u);
    EXPECT_EQ(list[1].uid, 9u);
    EXPECT_EQ(list[1].type, 0x11);
    EXPECT_EQ(list[1].codec_id, std::string("S_TEXT/UTF8\0", 12));

    EXPECT_EQ(list[1].name, "name");
    // An absent language stays unset instead of getting a default.
    EXPECT_FALSE(list[1].language);
    EXPECT_EQ(&opened.tracks(), &list);  // cached
}

// The search does not stop at the first Cluster, since Tracks may be stored after it. A Tracks
// without entries is a valid empty list; it is a missing Tracks that throws.
TEST(tracks, found_after_clusters_and_empty_tracks_is_no_error) {
    const bytes after_cluster = file_of(segment_info(), element_of(cluster_id, uint_element(timestamp_id, 0)),
                                        element_of(cues_id), tracks_a);
    EXPECT_EQ(codec_of_first_track(document(span_of(after_cluster))), "A");

    const bytes empty_tracks = file_of(element_of(tracks_id, element_of(void_id)));
    EXPECT_TRUE(document(span_of(empty_tracks)).tracks().empty());
}

TEST(tracks, missing_fails_every_time) {
    const bytes file = file_of(segment_info(), element_of(cluster_id));
    document opened(span_of(file));
    EXPECT_EQ(thrown_message([&] { opened.tracks(); }), "Failed to read tracks member");
    // The failure is not cached as an empty list, which callers could not tell from an empty
    // Tracks.
    EXPECT_EQ(thrown_message([&] { opened.tracks(); }), "Failed to read tracks member");
}

}  // namespace
}  // namespace matroska
