/*
 * Checks the JSON Lines output by playing a fixed run of three files through json_action and
 * parsing what it wrote. The same run is used for both message modes, so the tests differ only in
 * which messages they expect. Messages are then picked by their position, which is why the list of
 * types is asserted first. The last test checks the helpers that turn durations, times and single
 * values into JSON.
 */
#include "output/json_action.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/capture_output.hpp"

namespace cuesift {
namespace {

using nlohmann::json;
using std::chrono::nanoseconds;

// Every line written, each parsed on its own: JSON Lines.
std::vector<json> messages_of(const std::string& written) {
    std::vector<json> messages;
    std::istringstream lines(written);
    for (std::string line; std::getline(lines, line);) messages.push_back(json::parse(line));
    // getline accepts a last line without a line feed, so the loop above would not notice a
    // missing one.
    EXPECT_TRUE(written.empty() || written.back() == '\n');
    return messages;
}

std::vector<std::string> types_of(const std::vector<json>& messages) {
    std::vector<std::string> types;
    for (const json& message : messages) types.push_back(message.at("type"));
    return types;
}

// This track carries two language values and the messages must show the second, "en". The next
// track has neither a language nor a name, and is expected to show "eng" and null.
const subtitle_track srt{3, "S_TEXT/UTF8", "English SRT", "eng", "en"};
const subtitle_track unnamed{4, "S_TEXT/ASS", "", std::nullopt, std::nullopt};

// One run over three files: the first with a match and context, the second without a match, the
// third failing after a match.
std::string run_over_three_files(json_action::messages written) {
    json_action action(written);
    return testing::capture_output([&] {
        // The byte 0xff can't occur in UTF-8, so the third path can't be written as JSON text. The
        // display names differ from the paths to show that messages carry the path.
        const searched_file a{"dir/a.mkv", "a.mkv"}, b{"b.mkv", "b.mkv"}, c{"c\xff.mkv", "c.mkv"};
        action.begin_file(a);
        // Three edge cases in one event: text in which 0xe9 is not valid UTF-8, a start before
        // zero, and no end time.
        subtitle_event before{&unnamed, 0, "Hi \xe9t\xe9", {}, nanoseconds(-7'000'000)};
        action.context(before);
        subtitle_event hello{&srt, 0, "Hello there!", {0, 5}, nanoseconds(500'000'000),
                             nanoseconds(1'400'000'000)};
        action.match(hello);
        action.end_file(a, file_outcome{});
        action.begin_file(b);
        action.end_file(b, file_outcome{});
        action.begin_file(c);
        // The span is an offset and a length in bytes. {3, 1} covers 0xc3 alone, the first of the
        // two bytes of the last character, so the matched part is not UTF-8 although the whole
        // text is.
        action.match(subtitle_event{&srt, 0, "caf\xc3\xa9", {3, 1}, nanoseconds(1'999'999)});
        action.end_file(c, file_outcome{std::nullopt, "Unable to locate cluster timestamp"});
        action.finish();
    });
}

TEST(json_action, writes_ripgrep_shaped_messages) {
    const std::string written = run_over_three_files(json_action::messages::all);
    // One object per line, the envelope's type first, as ripgrep writes it.
    EXPECT_TRUE(written.starts_with("{\"type\":\"begin\",\"data\":{\"path\":{\"text\":\"dir/a.mkv\"}}}\n"))
        << written;
    const std::vector<json> messages = messages_of(written);
    // ASSERT stops the test here if the list differs, as the indexes below would then point at
    // other messages or past the end. The second file had nothing to show, so it has neither a
    // begin nor an end. The failed file gets its error before its end.
    ASSERT_EQ(types_of(messages),
              (std::vector<std::string>{"begin", "context", "match", "end", "begin", "match", "error",
                                        "end", "summary"}));
    const json& context = messages[1].at("data");
    // The base64 form of the six bytes 48 69 20 e9 74 e9.
    EXPECT_EQ(context.at("lines"), json::parse(R"({"bytes":"SGkg6XTp"})"));
    EXPECT_EQ(context.at("submatches"), json::array());
    EXPECT_EQ(context.at("track"),
              json::parse(R"({"number":4,"codec_id":"S_TEXT/ASS","language":{"text":"eng"},"name":null})"));
    EXPECT_EQ(context.at("time"),
              json::parse(R"({"start":{"nanoseconds":-7000000,"text":"-00:00:00.007"},"end":null})"));

    EXPECT_EQ(messages[2].at("data"), json::parse(R"({
        "path": {"text": "dir/a.mkv"},
        "track": {"number": 3, "codec_id": "S_TEXT/UTF8", "language": {"text": "en"},
                  "name": {"text": "English SRT"}},
        "time": {"start": {"nanoseconds": 500000000, "text": "00:00:00.500"},
                 "end": {"nanoseconds": 1400000000, "text": "00:00:01.400"}},
        "lines": {"text": "Hello there!"},
        "submatches": [{"match": {"text": "Hello"}, "start": 0, "end": 5}]})"));

    const json& end = messages[3].at("data");
    EXPECT_EQ(end.at("path"), json::parse(R"({"text":"dir/a.mkv"})"));
    EXPECT_EQ(end.at("stats").at("matches"), 1);
    EXPECT_EQ(end.at("stats").at("searches"), 1);
    EXPECT_EQ(end.at("stats").at("searches_with_match"), 1);
    // Elapsed time changes from run to run, so only the presence of its fields can be checked.
    for (const char* field : {"secs", "nanos", "human"}) {
        EXPECT_TRUE(end.at("stats").at("elapsed").contains(field)) << field;
    }

    // A path that is not UTF-8 goes out as base64; a match cut inside a character too.
    EXPECT_EQ(messages[4].at("data").at("path"), json::parse(R"({"bytes":"Y/8ubWt2"})"));
    // The message gives an end offset where the span gives a length: 3 + 1 = 4. "ww==" is the
    // single byte 0xc3.
    EXPECT_EQ(messages[5].at("data").at("submatches"),
              json::parse(R"([{"match":{"bytes":"ww=="},"start":3,"end":4}])"));
    EXPECT_EQ(messages[5].at("data").at("time").at("start"),
              json::parse(R"({"nanoseconds":1999999,"text":"00:00:00.001"})"));
    EXPECT_EQ(messages[6].at("data"),
              json::parse(R"({"path":{"bytes":"Y/8ubWt2"},"message":"Unable to locate cluster timestamp"})"));

    const json& summary = messages[8].at("data");
    EXPECT_TRUE(summary.at("elapsed_total").contains("human"));
    // The summary counts all three searches, the one that wrote no message and the one that failed
    // included.
    EXPECT_EQ(summary.at("stats").at("searches"), 3);
    EXPECT_EQ(summary.at("stats").at("searches_with_match"), 2);
    EXPECT_EQ(summary.at("stats").at("matches"), 2);
}

// With counts only: an end for every file, errors, and the summary.
TEST(json_action, totals_are_ends_errors_and_the_summary) {
    const std::vector<json> messages = messages_of(run_over_three_files(json_action::messages::totals));
    // Here the file without a match does get an end, with zero counts, unlike in the full output.
    ASSERT_EQ(types_of(messages),
              (std::vector<std::string>{"end", "end", "error", "end", "summary"}));
    EXPECT_EQ(messages[0].at("data").at("stats").at("matches"), 1);
    EXPECT_EQ(messages[1].at("data").at("stats").at("matches"), 0);
    EXPECT_EQ(messages[1].at("data").at("stats").at("searches_with_match"), 0);
    EXPECT_EQ(messages[4].at("data").at("stats").at("matches"), 2);
    EXPECT_FALSE(json_action(json_action::messages::totals).needs_time());
    EXPECT_TRUE(json_action(json_action::messages::all).needs_time());
}

TEST(json_values, durations_and_times) {
    // dump is compared as text, so the order of the fields counts too. The nanos are what remains
    // after whole seconds: 1,001,250,000 - 1,000,000,000 = 1,250,000.
    EXPECT_EQ(duration_data(nanoseconds(1'001'250'000)).dump(),
              R"({"secs":1,"nanos":1250000,"human":"1.001250s"})");
    EXPECT_EQ(duration_data(nanoseconds(36'296)).dump(), R"({"secs":0,"nanos":36296,"human":"0.000036s"})");
    // 90,000 seconds are 25 hours; the hours run on past a day.
    EXPECT_EQ(time_data(nanoseconds(90'000'000'000'000)).dump(),
              R"({"nanoseconds":90000000000000,"text":"25:00:00.000"})");
    // A plain string that is not UTF-8 cannot stop a line from being written.
    EXPECT_EQ(json_line(cuesift::json("a\xff")), "\"a\xef\xbf\xbd\"\n");
}

}  // namespace
}  // namespace cuesift
