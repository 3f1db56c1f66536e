/*
 * Runs whole searches over small Matroska files, built in memory, written to a temporary folder or
 * taken from the test data, and checks what the matcher was asked and what the action was told.
 * The searcher hands extracted texts to a recording matcher and the resulting events to a
 * recording action, both owned by the test. A search that fails throws, so the recorders are
 * declared outside the try block and still hold what was handed on before the error. Expected
 * times are the Cluster's time plus the block's own offset, in milliseconds.
 */
#include "search/search_file.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "support/matroska_builder.hpp"
#include "support/platform.hpp"
#include "support/temporary_folder.hpp"
#include "support/ebml_writer.hpp"
#include "support/zlib_stream.hpp"

namespace cuesift {
namespace {

using matroska_builder::small_matroska;
using testing::temporary_folder;
using testing::write_file;

// Matches texts holding `needle` at its first occurrence, and remembers every text it was asked.
class substring_matcher final : public matcher {
public:
    explicit substring_matcher(std::string needle) : needle_(std::move(needle)) {}
    // The text is logged before it is looked at, so `asked` also holds the texts that do not
    // match. An empty needle is found at 0 in any text, even an empty one, so it matches
    // everything with the span {0, 0}.
    match_result match(std::string_view text) const override {
        asked.emplace_back(text);
        const auto at = text.find(needle_);
        if (at == std::string::npos) return std::nullopt;
        // Offset and length count bytes of the extracted text: "ello" in "Hello there!" gives {1,
        // 4}.
        return match_span{at, needle_.size()};
    }
    // Mutable because match() is const; the strings are copies, so they can be read after the
    // search.
    mutable std::vector<std::string> asked;

private:
    std::string needle_;
};

// One match as plain values that outlive the event. The defaulted comparison covers every field,
// so a right text with a wrong span or time still fails a test.
struct seen_match {
    std::uint64_t track;
    std::int64_t milliseconds;
    std::string text;
    std::uint64_t position;
    std::uint64_t length;
    bool operator==(const seen_match&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it must stay in
// the namespace of seen_match; without it the failure would show raw bytes instead of readable
// fields.
std::ostream& operator<<(std::ostream& out, const seen_match& m) {
    return out << "{track " << m.track << ", " << m.milliseconds << " ms, \"" << m.text << "\", "
               << m.position << "+" << m.length << "}";
}

class match_recorder final : public action {
public:
    // match() below reads event.time, so this action has to ask for times.
    bool needs_time() const override { return true; }
    void match(const subtitle_event& event) override {
        // Rounds towards zero to whole milliseconds; a difference below one millisecond would go
        // unnoticed here.
        const auto time = std::chrono::duration_cast<std::chrono::milliseconds>(event.time);
        seen.push_back({event.track->number, time.count(), std::string(event.text),
                        event.span.position, event.span.length});
    }
    std::vector<seen_match> seen;
};

// The matcher, action and outcome of one search, kept together so that they survive an exception
// from it. Nothing is cleared between calls: a second search on the same object would append to
// the first one's records, so the tests make a new one for each file.
struct search_run {
    substring_matcher matcher;
    match_recorder action;

    file_outcome outcome;

    explicit search_run(std::string needle) : matcher(std::move(needle)) {}
    void search(const std::filesystem::path& path) { search_file(path, matcher, action, outcome); }
    // Searches in memory and passes no options, unlike the free search_bytes helper further down,
    // which can choose tracks and add a context window.
    void search(const ebml_writer::bytes& file) {
        search_bytes(ebml_writer::span_of(file), matcher, action, outcome);
    }
};

const std::filesystem::path test_data = CUESIFT_TEST_DATA;

// Video and audio are skipped; the SRT, ASS and WebVTT cues are searched in file order, each text
// asked once.
TEST(search_file, searches_supported_subtitle_tracks_in_file_order) {
    // Without its first letter the needle finds both "Hello" and "hello", but not "HELLO?", which
    // is asked below and gives no match.
    search_run run("ello");
    run.search(test_data / "mkvmerge_all_text.mkv");

    EXPECT_EQ(run.matcher.asked,
              (std::vector<std::string>{
                  "Hello there!", "Hello, hello, hello!", "Hello from the track nobody searches.",
                  "Is anybody home?", "First line Second line, after the break",
                  "- Who's asking? - A friend from the caf\xc3\xa9, d\xc3\xa9j\xc3\xa0 vu.", "EXIT",
                  "HELLO?", "Call 555-0199 before midnight.", "Room 42, floor 7.",
                  "Well, hello again, an hour later."}));
    // A text gives one event however often it holds the needle: "Hello, hello, hello!" appears
    // once, at its first occurrence. In "Well, hello again" the needle starts at byte 7. 3'723'004
    // ms is 1 h 2 min 3.004 s.
    EXPECT_EQ(run.action.seen,
              (std::vector<seen_match>{{3, 500, "Hello there!", 1, 4},
                                       {4, 700, "Hello, hello, hello!", 1, 4},
                                       {5, 1'000, "Hello from the track nobody searches.", 1, 4},
                                       {3, 3'723'004, "Well, hello again, an hour later.", 7, 4}}));
}

// An empty match in an empty text still counts as a match: the span {0, 0} must not be taken for
// "nothing found". The Cluster stands at 2'000 ms, so the block at offset 5 is reported at 2'005.
TEST(search_file, empty_payload_still_reaches_the_matcher_and_the_action) {
    temporary_folder folder;
    write_file(folder / "empty_cue.mkv",
               small_matroska({{1, "S_TEXT/UTF8"}}, 2'000, {{1, 5, ""}, {1, 6, "x"}}));
    search_run run("");
    run.search(folder / "empty_cue.mkv");
    EXPECT_EQ(run.matcher.asked, (std::vector<std::string>{"", "x"}));
    EXPECT_EQ(run.action.seen,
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

    // Track 1 is declared as video and then as subtitles; its text arrives with the markup
    // removed, so the later entry's extractor was used.
    search_run subtitle_last("");
    subtitle_last.search(folder / "subtitle_last.mkv");
    EXPECT_EQ(subtitle_last.matcher.asked, (std::vector<std::string>{"one", "two"}));

    // With the entries swapped, track 1 ends without an extractor and its block is passed over
    // without an error. Track 2 shows that the search went on after it.
    search_run video_last("");
    video_last.search(folder / "video_last.mkv");
    EXPECT_EQ(video_last.matcher.asked, (std::vector<std::string>{"two"}));
}

// A block of a declared but unsupported track is skipped, while one whose number has no
// TrackEntry, 9 here, is an error. "hello one" was handed on before the walk met the stray block,
// and "hello two" after it is not reached.
TEST(search_file, block_naming_no_track_ends_the_search_after_earlier_matches) {
    temporary_folder folder;
    write_file(folder / "stray_block.mkv",
               small_matroska({{1, "S_TEXT/UTF8"}}, 1'000,
                              {{1, 0, "hello one"}, {9, 1, "hello stray"}, {1, 2, "hello two"}}));
    search_run run("hello");
    try {
        run.search(folder / "stray_block.mkv");
        FAIL() << "the stray block was not reported";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Tried to construct frame with invalid track");
    }
    EXPECT_EQ(run.action.seen, (std::vector<seen_match>{{1, 1'000, "hello one", 0, 5}}));
}

// Writes down every event as "match" or "context", its track, time in ms and text; it may end
// each file after a number of matches.
class event_log final : public action {
public:
    // Without `stop_after` the log never asks for the file to end.
    explicit event_log(std::optional<int> stop_after = std::nullopt) : stop_after_(stop_after) {}
    bool needs_time() const override { return true; }
    void match(const subtitle_event& event) override {
        ++matches_;
        write("match", event);
    }
    void context(const subtitle_event& event) override { write("context", event); }
    // The optional is tested first, as reading an empty one is undefined. Context events do not
    // count towards the limit.
    bool file_done() const override { return stop_after_ && matches_ >= *stop_after_; }

    std::vector<std::string> lines;
    // Runs parallel to `lines`: entry i belongs to the event of line i, and is empty when that
    // event has no end time.
    std::vector<std::optional<std::int64_t>> end_times;  // in ms

private:
    // The one place that appends to either vector, which keeps their indices in step.
    void write(const char* kind, const subtitle_event& event) {
        const auto ms = [](std::chrono::nanoseconds time) {
            return std::chrono::duration_cast<std::chrono::milliseconds>(time).count();
        };
        lines.push_back(std::string(kind) + " " + std::to_string(event.track->number) + " " +
                        std::to_string(ms(event.time)) + " " + std::string(event.text));
        end_times.push_back(event.end_time ? std::optional(ms(*event.end_time)) : std::nullopt);
    }
    std::optional<int> stop_after_;
    int matches_ = 0;
};

// Searches the bytes of a whole file; what it tells of damage is not looked at here.
void search_bytes(const ebml_writer::bytes& file, const matcher& run_matcher, action& file_action,
                  const track_choice& tracks = track_choice(), context_window* context = nullptr) {
    file_outcome outcome;
    // With a null `context` there is no window, and the action hears of matches alone.
    search_bytes(ebml_writer::span_of(file), run_matcher, file_action, outcome,
                 {{index_use::when_complete, tracks, {}}, context, {}});
}

// Two subtitle tracks interleaved, so that neighbours in the file belong to different tracks:
// track 1 speaks at 1'000, 1'020 and 1'040 ms, track 2 at 1'010 and 1'030. The video frame also
// holds "hello", so a search that read it would show up in the results.
const ebml_writer::bytes two_tracks = small_matroska(
    {{1, "S_TEXT/UTF8"}, {2, "S_TEXT/UTF8"}, {3, "V_VP8"}}, 1'000,
    {{1, 0, "one"}, {3, 5, "video hello"}, {2, 10, "hello two"}, {1, 20, "three"},
     {2, 30, "hello four"}, {1, 40, "five"}});

// The search tells a context window of every subtitle, with its times; the window chooses those
// of the match's own track.
TEST(search_file, subtitles_that_do_not_match_reach_the_action_only_through_a_context_window) {
    substring_matcher matcher("three");
    event_log matches_only;
    search_bytes(two_tracks, matcher, matches_only);
    EXPECT_EQ(matches_only.lines, (std::vector<std::string>{"match 1 1020 three"}));

    event_log around;
    // The window passes its context on to `around`, the same action that receives the match, so
    // one log shows the order of both. It is declared after `around` and therefore destroyed
    // before it.
    context_window window(around, 1, 1);
    search_bytes(two_tracks, matcher, around, track_choice(), &window);
    // "hello two" and "hello four" lie nearer to the match in the file, but belong to track 2 and
    // are left out.
    EXPECT_EQ(around.lines,
              (std::vector<std::string>{"context 1 1000 one", "match 1 1020 three",
                                        "context 1 1040 five"}));
    // SimpleBlocks carry no duration.
    EXPECT_EQ(around.end_times, std::vector<std::optional<std::int64_t>>(3));
}

// The log is done as soon as its first match is written. "three" and the texts after it are not
// even asked, which shows that the search stopped there instead of merely dropping later matches.
TEST(search_file, action_that_has_all_it_wants_ends_the_file) {
    substring_matcher matcher("hello");
    event_log first_match(1);
    search_bytes(two_tracks, matcher, first_match);
    EXPECT_EQ(first_match.lines, (std::vector<std::string>{"match 2 1010 hello two"}));
    EXPECT_EQ(matcher.asked, (std::vector<std::string>{"one", "hello two"}));
}

// A track not chosen costs what a video track costs: its frames are never extracted.
TEST(search_file, tracks_not_chosen_never_reach_the_matcher) {
    substring_matcher matcher("");
    event_log log;
    // Track numbers come first and languages second; the empty needle makes any text that slips
    // through visible.
    search_bytes(two_tracks, matcher, log, track_choice({2}, {}));
    EXPECT_EQ(matcher.asked, (std::vector<std::string>{"hello two", "hello four"}));

    substring_matcher by_language("");
    event_log french;
    search_bytes(two_tracks, by_language, french, track_choice({}, {"fr"}));
    // A choice that fits no track is not an error: the search returns normally without asking for
    // a text.
    EXPECT_TRUE(by_language.asked.empty());  // tracks without Language are English
}

// The end of a subtitle is its start plus BlockDuration x TimestampScale.
TEST(search_file, block_duration_gives_the_end_time) {
    substring_matcher matcher("ello");
    event_log log;
    file_outcome outcome;
    search_file(test_data / "mkvmerge_all_text.mkv", matcher, log, outcome);
    // An assertion that ends the test, because the lines below index into the log.
    ASSERT_EQ(log.end_times.size(), 4u);
    EXPECT_EQ(log.lines[0], "match 3 500 Hello there!");
    // The cue starts at 500 ms and lasts 900. The last one starts at 3'723'004 and lasts 996,
    // ending at 3'724'000.
    EXPECT_EQ(log.end_times[0], 1'400);
    EXPECT_EQ(log.lines[3], "match 3 3723004 Well, hello again, an hour later.");
    EXPECT_EQ(log.end_times[3], 3'724'000);
}

// A file of the given TrackEntries and one Cluster at 0 ms holding the given SimpleBlocks.
template <class... Blocks>
ebml_writer::bytes encoded_tracks_file(const ebml_writer::bytes& entries, const Blocks&... blocks) {
    namespace mb = matroska_builder;
    // The entries come ready-made, so that a test can give them content encodings. With the
    // Cluster at 0 ms, a block's own timecode is the time the action sees.
    return mb::file_of(mb::segment_info(), ebml_writer::element_of(matroska::tracks_id, entries),
                       mb::cluster(0, blocks...));
}

// The characters alone, without a terminating zero, for payloads and settings stored as they are.
ebml_writer::bytes text_bytes(std::string_view text) {
    return ebml_writer::bytes(text.begin(), text.end());
}

using ebml_writer::zlib_stream;
using matroska_builder::content_encodings;
using matroska_builder::encoding_fields;
using matroska_builder::simple_block;
using matroska_builder::track_entry;

// Frames are decoded before extraction; the text tracks whose encodings cannot be undone and the
// frames of other tracks are never decoded, so their stored bytes cost nothing and fail nothing.
TEST(search_file, decodes_compressed_frames_and_skips_tracks_it_cannot_decode) {
    // The eight fields that stand before the text in an ASS frame. Track 2's blocks leave them
    // out, so decoding has to put them back before the extractor can tell the text from the
    // fields.
    const std::string ass_prefix = "0,0,Default,,0,0,0,,";
    // Encodings are undone from the highest order down. For track 2 that means inflating to
    // "{\\b1}hello{\\b0} stacked", putting the prefix in front, and extracting "hello stacked";
    // the other way round, the prefix would be added to compressed bytes and inflating would fail.
    const ebml_writer::bytes entries = ebml_writer::cat(
        track_entry(1, "S_TEXT/UTF8", 0x11, content_encodings(encoding_fields{})),
        // Stacked: the muxer stripped the common prefix (order 0), then compressed (order 1).
        track_entry(2, "S_TEXT/ASS", 0x11,
                    content_encodings(encoding_fields{.order = 1},
                                      encoding_fields{.order = 0, .algorithm = 3,
                                                      .settings = text_bytes(ass_prefix)})),
        track_entry(3, "S_TEXT/UTF8", 0x11,
                    content_encodings(encoding_fields{.type = 1, .encryption = true})),
        track_entry(4, "S_TEXT/UTF8", 0x11, content_encodings(encoding_fields{.algorithm = 1})),
        track_entry(5, "S_TEXT/UTF8", 0x11, content_encodings(encoding_fields{.algorithm = 2})),
        track_entry(6, "V_VP8", 1, content_encodings(encoding_fields{})));
    // Tracks 3 to 5 hold "hello" in plain bytes, so reading them undecoded would give extra
    // matches. Track 6 declares zlib but holds plain text, so trying to inflate it would throw.
    // The last block, on track 1, shows that the search carries on past them.
    const ebml_writer::bytes file = encoded_tracks_file(
        entries, simple_block(1, 10, 0x80, zlib_stream("<i>hello</i> from zlib")),
        simple_block(2, 20, 0x80, zlib_stream("{\\b1}hello{\\b0} stacked")),
        simple_block(3, 30, 0x80, text_bytes("hello encrypted")),
        simple_block(4, 40, 0x80, text_bytes("hello bzlib")),
        simple_block(5, 50, 0x80, text_bytes("hello lzo")),
        simple_block(6, 60, 0x80, text_bytes("hello, not a zlib stream")),
        simple_block(1, 70, 0x80, zlib_stream("short")));

    search_run run("hello");
    run.search(file);
    EXPECT_EQ(run.matcher.asked,
              (std::vector<std::string>{"hello from zlib", "hello stacked", "short"}));
    EXPECT_EQ(run.action.seen, (std::vector<seen_match>{{1, 10, "hello from zlib", 0, 5},
                                                        {2, 20, "hello stacked", 0, 5}}));
}

TEST(search_file, frame_that_cannot_be_inflated_ends_the_search_after_earlier_matches) {
    // The second block is plain text on a track that declares zlib. A zlib header, read as a
    // big-endian 16-bit number, must be divisible by 31; "he" is 0x6865, or 26725, which leaves 3,
    // hence "incorrect header check".
    const ebml_writer::bytes file = encoded_tracks_file(
        track_entry(1, "S_TEXT/UTF8", 0x11, content_encodings(encoding_fields{})),
        simple_block(1, 0, 0x80, zlib_stream("hello one")),
        simple_block(1, 1, 0x80, text_bytes("hello, stored as it is")),
        simple_block(1, 2, 0x80, zlib_stream("hello two")));
    search_run run("hello");
    try {
        run.search(file);
        FAIL() << "the corrupt frame was not reported";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Failed to decompress subtitle frame: corrupt zlib stream "
                                   "(incorrect header check)");
    }
    // The match before the bad frame stands; "hello two", though a good stream, is not reached.
    EXPECT_EQ(run.action.seen, (std::vector<seen_match>{{1, 0, "hello one", 0, 5}}));
}

// Shrinks the searched file to nothing at the first match, as another program might.
class truncating_action final : public action {
public:
    explicit truncating_action(std::filesystem::path path) : path_(std::move(path)) {}
    // The test compares texts alone, so no times are asked for.
    bool needs_time() const override { return false; }
    void match(const subtitle_event& event) override {
        // `seen` is still empty at the first match, so the file is cut once, from inside the
        // search that is reading it.
        if (seen.empty()) std::filesystem::resize_file(path_, 0);
        // The text is copied after the file has been emptied, so the expected "hello one" also
        // checks that an event's text survives the loss of the file's contents.
        seen.emplace_back(event.text);
    }
    std::vector<std::string> seen;

private:
    std::filesystem::path path_;
};

// The rest of the walk reads zeros where the file was: the search ends with an error for that
// file after the matches already handed on, and the next file is searched as usual.
TEST(search_file, file_shrinking_during_the_search_ends_it_with_an_error) {
    if (testing::on_windows) GTEST_SKIP() << "Windows refuses to shorten a file while it is mapped";
    temporary_folder folder;
    write_file(folder / "shrinking.mkv",
               small_matroska({{1, "S_TEXT/UTF8"}}, 0,
                              {{1, 0, "hello one"}, {1, 1, "hello two"}, {1, 2, "hello three"}}));
    write_file(folder / "next.mkv", small_matroska({{1, "S_TEXT/UTF8"}}, 0, {{1, 0, "hello next"}}));
    const substring_matcher matcher("hello");

    truncating_action shrinking(folder / "shrinking.mkv");
    file_outcome outcome;
    try {
        search_file(folder / "shrinking.mkv", matcher, shrinking, outcome);
        // Records the failure and goes on, where FAIL would return and leave the second file
        // unsearched.
        ADD_FAILURE() << "the shrunken file was not reported";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "The file changed while it was searched");
    }
    // "hello two" and "hello three" were in the file when the search began, but must not be
    // reported once it has been cut.
    EXPECT_EQ(shrinking.seen, std::vector<std::string>{"hello one"});

    // Searched in the same process after the error, to show that the failure does not carry over
    // to a later search.
    search_run next("hello");
    next.search(folder / "next.mkv");
    EXPECT_EQ(next.action.seen, (std::vector<seen_match>{{1, 0, "hello next", 0, 5}}));
}

TEST(search_file, files_that_cannot_be_searched_throw) {
    temporary_folder folder;
    write_file(folder / "empty.mkv", std::string_view());
    write_file(folder / "text.mkv", std::string_view("just some text\n"));
    // A directory with a file's extension: the name looks right, so opening or reading it has to
    // fail.
    std::filesystem::create_directory(folder / "folder.mkv");

    // Gives the error's message, or "no failure" if the search returns, so that a missing
    // exception shows up as a plain mismatch. It catches std::exception, as the failures need not
    // share a more specific type.
    const auto failure_of = [](const std::filesystem::path& path) -> std::string {
        search_run run("");
        try {
            run.search(path);
        } catch (const std::exception& error) {
            // With an empty needle any text would be recorded, so this shows that the search
            // failed before it extracted one. An ASSERT would not compile here, since it returns
            // without a value.
            EXPECT_TRUE(run.matcher.asked.empty()) << path;
            return error.what();
        }
        return "no failure";
    };
    // The system's wording differs between platforms, so the expected text is looked up through
    // the platform support.
    EXPECT_EQ(failure_of(folder / "missing.mkv"),
              testing::system_text(testing::expected_errors.no_such_file));
    EXPECT_EQ(failure_of(folder / "folder.mkv"),
              testing::system_text(testing::expected_errors.directory_opened));
    EXPECT_EQ(failure_of(folder / "text.mkv"), "Not a matroska file!");
    // That an empty file fails is checked, but not its message.
    EXPECT_NE(failure_of(folder / "empty.mkv"), "no failure");
    // An empty path is reported as an invalid argument, not as a missing file.
    EXPECT_EQ(failure_of(""), std::error_code(EINVAL, std::generic_category()).message());
}

}  // namespace
}  // namespace cuesift
