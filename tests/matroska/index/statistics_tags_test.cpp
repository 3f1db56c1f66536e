/*
 * Checks which frame counts read_frame_count_tags accepts from a file's Tags, given the writing
 * app that its Info names. Small builders nest SimpleTags and Targets into Tag elements, and each
 * tags_case holds such bytes with the count expected for track 7. The one parameterised test wraps
 * the bytes in Tags elements, parses them, and looks track 7 up in the resulting map. A count is
 * expected only where its Tag names a matching app and nothing else usable for the same track
 * contradicts it.
 */
#include "matroska/index/statistics_tags.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/ebml_writer.hpp"

namespace matroska {
namespace {

using namespace ebml_writer;

// Serves on both sides of the comparison: as the app that the Info names unless a case overrides
// it, and as the app written into the tags that should match. Changing it needs care with the
// mkvpropedit cases, which rely on this string naming mkvmerge.
const std::string app = "mkvmerge v74.0.0 ('You Oughta Know') 64-bit";

bytes simple(std::string_view name, std::string_view value) {
    return element_of(simple_tag_id, string_element(tag_name_id, name), string_element(tag_string_id, value));
}

// One Targets element can hold several track UIDs, and a Tag's count then applies to each of them:
// with {8, 7} and a count of 5, track 7 is expected to have 5.
bytes targets(std::initializer_list<std::uint64_t> uids) {
    bytes data;
    for (const std::uint64_t uid : uids) data = cat(data, uint_element(tag_track_uid_id, uid));
    return element_of(targets_id, data);
}

// A Tag as mkvmerge writes it: other statistics around the two that matter.
bytes statistics_tag(std::initializer_list<std::uint64_t> uids, std::string_view frames,
                     std::string_view writing_app) {
    // The app name comes after the count, so a reader can't decide on the count at the moment it
    // meets it; it has to see the whole Tag first.
    return element_of(tag_id, targets(uids), simple("BPS", "47"), simple("NUMBER_OF_FRAMES", frames),
                   simple("NUMBER_OF_BYTES", "23"), simple("_STATISTICS_WRITING_APP", writing_app),
                   simple("_STATISTICS_TAGS", "BPS DURATION NUMBER_OF_FRAMES NUMBER_OF_BYTES"));
}

// A Tag naming tracks 100 to 100 + n - 1, with n counts: none of them single.
bytes many_targets_and_counts(std::uint64_t n) {
    bytes uids;
    bytes counts;
    // UIDs start at 100 so that track 7 is never among them. Whatever the reader makes of this
    // Tag, it must not disturb the count that a neighbouring Tag gives for track 7.
    for (std::uint64_t i = 0; i < n; ++i) {
        append_all(uids, uint_element(tag_track_uid_id, 100 + i));
        append_all(counts, simple("NUMBER_OF_FRAMES", std::to_string(i)));
    }
    return element_of(tag_id, element_of(targets_id, uids), counts, simple("_STATISTICS_WRITING_APP", app));
}

// Two entries in tags_elements become two separate Tags elements, while tags joined with cat share
// one. Both layouts are needed, because a contradiction has to be noticed across elements as well
// as within one.
struct tags_case {
    const char* name;
    std::vector<bytes> tags_elements;  // each the data of one Tags element
    // std::nullopt means that track 7 must be missing from the map, which is not the same as a
    // stored count of 0.
    std::optional<std::uint64_t> count_of_7;
    std::string writing_app = app;  // as the Info names it
};

// googletest finds this function by its name and argument type, and uses it to show the parameter.
// Without it the struct would be dumped as raw bytes in the test output.
void PrintTo(const tags_case& c, std::ostream* out) { *out << c.name; }

class frame_count_tags : public ::testing::TestWithParam<tags_case> {};

TEST_P(frame_count_tags, count_only_what_the_writing_app_left) {
    std::vector<bytes> stored;
    std::vector<matroska::element> read;
    // All elements are built before the first span is taken, so no later push_back can move a
    // bytes object that a span already looks into. The vector also has to outlive the call to
    // read_frame_count_tags.
    for (const bytes& data : GetParam().tags_elements) stored.push_back(element_of(tags_id, data));
    for (const bytes& tags : stored) {
        byte_span span = span_of(tags);
        read.push_back(*read_element(span));
    }
    const auto counts = read_frame_count_tags(read, GetParam().writing_app);
    const auto found = counts.find(7);
    // A missing key becomes std::nullopt, so one comparison covers both outcomes and a count of 0
    // still differs from no count.
    const std::optional<std::uint64_t> count =
        found == counts.end() ? std::nullopt : std::optional(found->second);
    EXPECT_EQ(count, GetParam().count_of_7);
}

// Counts must be plain decimal digits that fit 64 bits: 18446744073709551615 is kept, one more is
// refused, and so are a sign, a space or an empty string. Doubt about a matching Tag spoils the
// track as a whole: beside a good 12, an unreadable "x" leaves no count, while a Tag from an
// unrelated app is ignored and the good count stands. Two counts inside one Tag are refused even
// when equal, yet two Tags that agree are fine. An mkvpropedit Tag of any tested version counts
// only if the Info names mkvmerge.
INSTANTIATE_TEST_SUITE_P(
    tags, frame_count_tags,
    ::testing::Values(
        tags_case{"as_mkvmerge_writes_it", {statistics_tag({7}, "12", app)}, 12},
        tags_case{"another_track", {statistics_tag({8}, "12", app)}, std::nullopt},
        tags_case{"one_tag_for_two_tracks", {statistics_tag({8, 7}, "5", app)}, 5},
        tags_case{"another_writing_app", {statistics_tag({7}, "12", "Lavf60.16.100")}, std::nullopt},
        tags_case{"mkvpropedit_in_a_file_mkvmerge_wrote",
                  {statistics_tag({7}, "12", "mkvpropedit v74.0.0 ('You Oughta Know') 64-bit")}, 12},
        tags_case{"mkvpropedit_of_another_version",
                  {statistics_tag({7}, "12", "mkvpropedit v9.9.0 ('Pick Up') 64-bit")}, 12},
        tags_case{"mkvpropedit_in_a_file_another_app_wrote",
                  {statistics_tag({7}, "12", "mkvpropedit v74.0.0 ('You Oughta Know') 64-bit")},
                  std::nullopt, "Lavf60.16.100"},
        tags_case{"mkvpropedit_beside_a_stale_count_of_mkvmerge",
                  {cat(statistics_tag({7}, "11", app), statistics_tag({7}, "12", "mkvpropedit v74.0.0"))},
                  std::nullopt},
        tags_case{"mkvpropedit_misspelt", {statistics_tag({7}, "12", "mkvpropedit74")}, std::nullopt},
        tags_case{"writing_app_with_a_suffix", {statistics_tag({7}, "12", app + " ")}, std::nullopt},
        tags_case{"writing_app_padded_with_zero_bytes",
                  {statistics_tag({7}, "12", app + std::string(3, '\0'))}, 12},
        tags_case{"no_statistics_writing_app",
                  {element_of(tag_id, targets({7}), simple("NUMBER_OF_FRAMES", "12"))}, std::nullopt},
        tags_case{"second_writing_app_disagrees",
                  {cat(element_of(tag_id, targets({7}), simple("NUMBER_OF_FRAMES", "3"),
                               simple("_STATISTICS_WRITING_APP", app),
                               simple("_STATISTICS_WRITING_APP", "ffmpeg")))},
                  std::nullopt},
        tags_case{"no_targets",
                  {element_of(tag_id, simple("NUMBER_OF_FRAMES", "3"), simple("_STATISTICS_WRITING_APP", app))},
                  std::nullopt},
        tags_case{"nested_simple_tag_is_not_the_tags_own",
                  {element_of(tag_id, targets({7}),
                           element_of(simple_tag_id, string_element(tag_name_id, "TITLE"),
                                   simple("NUMBER_OF_FRAMES", "3")),
                           simple("_STATISTICS_WRITING_APP", app))},
                  std::nullopt},
        tags_case{"two_tags_that_agree",
                  {cat(statistics_tag({7}, "4", app), statistics_tag({7}, "4", app))}, 4},
        tags_case{"two_tags_that_disagree",
                  {cat(statistics_tag({7}, "4", app), statistics_tag({7}, "5", app))}, std::nullopt},
        tags_case{"tags_in_two_tags_elements_that_disagree",
                  {statistics_tag({7}, "4", app), statistics_tag({7}, "5", app)}, std::nullopt},
        tags_case{"stale_tag_of_another_app_beside",
                  {cat(statistics_tag({7}, "4", "old app"), statistics_tag({7}, "5", app))}, 5},
        tags_case{"zero_frames", {statistics_tag({7}, "0", app)}, 0},
        tags_case{"largest_count", {statistics_tag({7}, "18446744073709551615", app)},
                  18446744073709551615u},
        tags_case{"count_past_64_bits", {statistics_tag({7}, "18446744073709551616", app)}, std::nullopt},
        tags_case{"empty_count", {statistics_tag({7}, "", app)}, std::nullopt},
        tags_case{"signed_count", {statistics_tag({7}, "+12", app)}, std::nullopt},
        tags_case{"count_with_a_space", {statistics_tag({7}, "12 ", app)}, std::nullopt},
        tags_case{"two_counts_in_one_tag_that_agree",
                  {element_of(tag_id, targets({7}), simple("NUMBER_OF_FRAMES", "3"),
                              simple("NUMBER_OF_FRAMES", "3"), simple("_STATISTICS_WRITING_APP", app))},
                  std::nullopt},
        tags_case{"two_counts_in_a_tag_beside_a_good_one",
                  {cat(element_of(tag_id, targets({7}), simple("NUMBER_OF_FRAMES", "3"),
                                  simple("NUMBER_OF_FRAMES", "4"), simple("_STATISTICS_WRITING_APP", app)),
                       statistics_tag({7}, "3", app))},
                  std::nullopt},
        // Read in time that grows with the Tag, not with targets times counts.
        tags_case{"ten_thousand_targets_and_counts_in_another_tag",
                  {cat(many_targets_and_counts(10000), statistics_tag({7}, "12", app))}, 12},
        tags_case{"unreadable_count_beside_a_good_one",
                  {cat(statistics_tag({7}, "x", app), statistics_tag({7}, "12", app))}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace matroska
