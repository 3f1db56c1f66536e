/*
 * Runs search_file over one prepared Matroska file and over tiny ones written into temporary
 * folders, and checks which texts reach the matcher, which matches reach the action, and in what
 * order. The matcher and the actions here are recorders: they append to public vectors that a test
 * reads once the search has returned or thrown. Failing searches are checked by the exception they
 * throw and by what was handed on before it.
 */
#include "driver/search_file.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "driver/small_matroska.hpp"
#include "matroska/frame.hpp"

namespace cuesift {
namespace {

using testing::small_matroska;
using testing::temporary_folder;
using testing::write_file;

// Matches texts holding `needle` at its first occurrence, and remembers every text it was asked.
class substring_matcher final : public matcher {
public:
    explicit substring_matcher(std::string needle) : needle_(std::move(needle)) {}
    // Records the text before looking, so `asked` also holds texts without a match. An empty
    // needle is found at 0 in any text, even an empty one, giving the span {0, 0}; tests use that
    // to let every text through.
    match_result match(std::string text) const override {
        asked.push_back(text);
        const auto at = text.find(needle_);
        if (at == std::string::npos) return std::nullopt;
        return match_span{at, needle_.size()};
    }
    // Mutable because match() is const, yet has to add to the record.
    mutable std::vector<std::string> asked;

private:
    std::string needle_;
};

struct seen_match {
    std::uint64_t track;
    std::int64_t milliseconds;
    std::string text;
    std::uint64_t position;
    std::uint64_t length;
    bool operator==(const seen_match&) const = default;
};

// Lets GoogleTest print readable values when two lists of matches differ.
std::ostream& operator<<(std::ostream& out, const seen_match& m) {
    return out << "{track " << m.track << ", " << m.milliseconds << " ms, \"" << m.text << "\", "
               << m.position << "+" << m.length << "}";
}

class recording_action final : public action {
public:
    void apply(std::string text, const matroska::frame& frame, match_span span) override {
        // The cast drops any part below a millisecond, so the expected times are whole
        // milliseconds.
        const auto time = std::chrono::duration_cast<std::chrono::milliseconds>(frame.timestamp());
        seen.push_back({frame.track()->number, time.count(), std::move(text), span.position,
                        span.length});
    }
    std::vector<seen_match> seen;
};

// Keeps its own shared pointers to both recorders, so a test can still read them after search()
// has returned or thrown. Use a new one for each independent search, since the records are never
// cleared.
struct search_run {
    std::shared_ptr<substring_matcher> matcher;
    std::shared_ptr<recording_action> action = std::make_shared<recording_action>();

    explicit search_run(std::string needle)
        : matcher(std::make_shared<substring_matcher>(std::move(needle))) {}
    void search(const std::filesystem::path& path) {
        // The members `matcher` and `action` hide the types of the same names in here, hence the
        // cuesift:: in front of the types.
        search_file(path, std::shared_ptr<const cuesift::matcher>(matcher),
                    std::shared_ptr<cuesift::action>(action));
    }
};

const std::filesystem::path test_data = CUESIFT_TEST_DATA;

// Video, audio and the unsupported S_TEXT/WEBVTT track are skipped; the SRT and ASS cues are
// searched in file order, each text asked once.
TEST(search_file, searches_supported_subtitle_tracks_in_file_order) {
    search_run run("ello");
    run.search(test_data / "mkvmerge_all_text.mkv");

    // Matching is by exact case, so "HELLO?" is asked here but is missing from the matches below.
    EXPECT_EQ(run.matcher->asked,
              (std::vector<std::string>{
                  "Hello there!", "Hello, hello, hello!", "Is anybody home?",
                  "First line Second line, after the break",
                  "- Who's asking? - A friend from the caf\xc3\xa9, d\xc3\xa9j\xc3\xa0 vu.", "EXIT",
                  "HELLO?", "Call 555-0199 before midnight.", "Room 42, floor 7.",
                  "Well, hello again, an hour later."}));
    // One entry for each matching text: "Hello, hello, hello!" gives only its first hit, at 1. The
    // last time is 1 h 2 min 3.004 s, that is 3,600,000 + 120,000 + 3,004 ms.
    EXPECT_EQ(run.action->seen,
              (std::vector<seen_match>{{3, 500, "Hello there!", 1, 4},
                                       {4, 700, "Hello, hello, hello!", 1, 4},
                                       {3, 3'723'004, "Well, hello again, an hour later.", 7, 4}}));
}

TEST(search_file, empty_payload_still_reaches_the_matcher_and_the_action) {
    temporary_folder folder;
    // Times are the cluster's timestamp plus the block's timecode: 2,000 + 5 gives 2,005 and 2,000
    // + 6 gives 2,006.
    write_file(folder / "empty_cue.mkv",
               small_matroska({{1, "S_TEXT/UTF8"}}, 2'000, {{1, 5, ""}, {1, 6, "x"}}));
    search_run run("");
    run.search(folder / "empty_cue.mkv");
    EXPECT_EQ(run.matcher->asked, (std::vector<std::string>{"", "x"}));
    EXPECT_EQ(run.action->seen,
              (std::vector<seen_match>{{1, 2'005, "", 0, 0}, {1, 2'006, "x", 0, 0}}));
}

// The table keeps the extractor of the last entry stored under a number, even an empty one.
TEST(search_file, last_track_entry_with_a_number_decides_its_extractor) {
    temporary_folder folder;
    write_file(folder / "subtitle_last.mkv",
               small_matroska({{1, "V_VP8"}, {1, "S_TEXT/UTF8"}, {2, "S_TEXT/UTF8"}}, 0,
                              {{1, 0, "<i>one</i>"}, {2, 1, "two"}}));
    write_file(folder / "video_last.mkv",
               small_matroska({{1, "S_TEXT/UTF8"}, {1, "V_VP8"}, {2, "S_TEXT/UTF8"}}, 0,
                              {{1, 0, "<i>one</i>"}, {2, 1, "two"}}));

    // The empty needle matches everything, so `asked` shows just what was extracted. With the SRT
    // entry last, track 1 is read as SRT and "<i>one</i>" arrives without its tags.
    search_run subtitle_last("");
    subtitle_last.search(folder / "subtitle_last.mkv");
    EXPECT_EQ(subtitle_last.matcher->asked, (std::vector<std::string>{"one", "two"}));

    // With V_VP8 last, number 1 has no extractor and its block is passed over, while track 2 is
    // still searched.
    search_run video_last("");
    video_last.search(folder / "video_last.mkv");
    EXPECT_EQ(video_last.matcher->asked, (std::vector<std::string>{"two"}));
}

TEST(search_file, block_naming_no_track_ends_the_search_after_earlier_matches) {
    temporary_folder folder;
    write_file(folder / "stray_block.mkv",
               small_matroska({{1, "S_TEXT/UTF8"}}, 1'000,
                              {{1, 0, "hello one"}, {9, 1, "hello stray"}, {1, 2, "hello two"}}));
    search_run run("hello");
    // EXPECT_THROW would not show the message, so the exception is caught by hand. FAIL() leaves
    // the test at once if nothing was thrown.
    try {
        run.search(folder / "stray_block.mkv");
        FAIL() << "the stray block was not reported";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Tried to construct frame with invalid track");
    }
    // The block before the stray one was already handed on; "hello two", after it, is never
    // reached.
    EXPECT_EQ(run.action->seen, (std::vector<seen_match>{{1, 1'000, "hello one", 0, 5}}));
}

// Shrinks the searched file to nothing at the first match, as another program might.
class truncating_action final : public action {
public:
    explicit truncating_action(std::filesystem::path path) : path_(std::move(path)) {}
    void apply(std::string text, const matroska::frame&, match_span) override {
        // Tested before the push_back below, so the file is cut only once, at the first match. The
        // text is a string of its own and can still be stored after that.
        if (seen.empty()) std::filesystem::resize_file(path_, 0);
        seen.push_back(std::move(text));
    }
    std::vector<std::string> seen;

private:
    std::filesystem::path path_;
};

// The rest of the walk reads zeros where the file was: the search ends with an error for that
// file after the matches already handed on, and the next file is searched as usual.
TEST(search_file, file_shrinking_during_the_search_ends_it_with_an_error) {
    temporary_folder folder;
    write_file(folder / "shrinking.mkv",
               small_matroska({{1, "S_TEXT/UTF8"}}, 0,
                              {{1, 0, "hello one"}, {1, 1, "hello two"}, {1, 2, "hello three"}}));
    write_file(folder / "next.mkv", small_matroska({{1, "S_TEXT/UTF8"}}, 0, {{1, 0, "hello next"}}));
    const auto matcher = std::make_shared<substring_matcher>("hello");

    const auto shrinking = std::make_shared<truncating_action>(folder / "shrinking.mkv");
    try {
        search_file(folder / "shrinking.mkv", matcher, shrinking);
        // Unlike FAIL(), this lets the test go on to check the matches and the next file.
        ADD_FAILURE() << "the shrunken file was not reported";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "The file changed while it was searched");
    }
    // Three blocks hold "hello", but the file is gone after the first, so only that one may be
    // seen.
    EXPECT_EQ(shrinking->seen, std::vector<std::string>{"hello one"});

    search_run next("hello");
    next.search(folder / "next.mkv");
    EXPECT_EQ(next.action->seen, (std::vector<seen_match>{{1, 0, "hello next", 0, 5}}));
}

TEST(search_file, files_that_cannot_be_searched_throw) {
    temporary_folder folder;
    write_file(folder / "empty.mkv", std::string_view());
    write_file(folder / "text.mkv", std::string_view("just some text\n"));
    std::filesystem::create_directory(folder / "folder.mkv");

    // Gives the message of the exception, or "no failure" if the search returned. It also checks
    // that the matcher was asked nothing, so these files have to fail before any text is
    // extracted.
    const auto failure_of = [](const std::filesystem::path& path) -> std::string {
        search_run run("");
        try {
            run.search(path);
        } catch (const std::exception& error) {
            EXPECT_TRUE(run.matcher->asked.empty()) << path;
            return error.what();
        }
        return "no failure";
    };
    // Expected words come from the system's own error codes, so they hold whatever the platform
    // calls the error. The message has to be equal, with no path or prefix added.
    EXPECT_EQ(failure_of(folder / "missing.mkv"),
              std::error_code(ENOENT, std::system_category()).message());
    EXPECT_EQ(failure_of(folder / "folder.mkv"),
              std::error_code(EISDIR, std::system_category()).message());
    EXPECT_EQ(failure_of(folder / "text.mkv"), "Not a matroska file!");
    // Only that an empty file fails is fixed here, not in which words.
    EXPECT_NE(failure_of(folder / "empty.mkv"), "no failure");
    EXPECT_EQ(failure_of(""), std::error_code(EINVAL, std::generic_category()).message());
}

}  // namespace
}  // namespace cuesift
