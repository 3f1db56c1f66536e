/*
 * Compares subtitle files with Matroska files that hold the same subtitles, named by adding .mkv.
 * One suite compares what a user would see: the twin goes through search_file with a matcher that
 * accepts any text, while the file is read, parsed and put through the text extractor for its
 * format. The other compares stored payloads, taken from the twin's blocks and from the file's
 * cues. Both sides become vectors in order, so a difference in order fails as well.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "extract/subtitle_text_extractor.hpp"
#include "file/mapped_file.hpp"
#include "matroska/document.hpp"
#include "matroska/segment_walk.hpp"
#include "search/search_file.hpp"
#include "subtitle_file/subtitle_parser.hpp"
#include "subtitle_file/subtitle_probe.hpp"
#include "subtitle_file/subtitle_text.hpp"

namespace subtitle_file {
namespace {

const std::filesystem::path fixtures = std::filesystem::path(CUESIFT_TEST_DATA) / "subtitle_files";

// A subtitle as outputs show it.
struct shown {
    std::string codec_id;
    std::int64_t start_ns;
    std::optional<std::int64_t> end_ns;
    std::string text;
    bool operator==(const shown&) const = default;
};

// Lets GoogleTest print both lists readably when they differ; a missing end is printed as "none".
std::ostream& operator<<(std::ostream& out, const shown& s) {
    return out << "{" << s.codec_id << ", " << s.start_ns << ", "
               << (s.end_ns ? std::to_string(*s.end_ns) : "none") << ", \"" << s.text << "\"}";
}

// Returns an empty span, which still counts as a match, so each subtitle the search reads reaches
// the action.
class every_text final : public cuesift::matcher {
public:
    cuesift::match_result match(std::string_view) const override { return cuesift::match_span{}; }
};

class recording_action final : public cuesift::action {
public:
    // The times are part of the comparison, so the action asks for them.
    bool needs_time() const override { return true; }
    void match(const cuesift::subtitle_event& event) override {
        // The text is copied into a string of its own, so the record does not depend on the event
        // after this call.
        seen.push_back({event.track->codec_id, event.time.count(),
                        event.end_time ? std::optional(event.end_time->count()) : std::nullopt,
                        std::string(event.text)});
    }
    std::vector<shown> seen;
};

std::vector<shown> shown_by_twin(const std::filesystem::path& twin) {
    every_text matcher;
    recording_action action;
    cuesift::file_outcome outcome;
    cuesift::search_file(twin, matcher, action, outcome);
    // The message dereferences the warning safely, because GoogleTest evaluates it only when the
    // check fails, and then a warning is present.
    EXPECT_FALSE(outcome.warning) << *outcome.warning;
    return action.seen;
}

// The payloads of the twin's blocks as stored, in file order.
std::vector<std::string> payloads_of_twin(const std::filesystem::path& twin) {
    // The mapping is declared first and so outlives the document and the walk that read its bytes.
    const cuesift::mapped_file file(twin);
    const matroska::document opened(file.bytes());
    matroska::segment_walk walk(opened.segment_data());
    std::vector<std::string> payloads;
    for (matroska::frame each; walk.next(each);) payloads.emplace_back(each.payload.chars());
    return payloads;
}

std::string bytes_of(const std::filesystem::path& path) {
    // Binary mode keeps CR LF and the bytes of other encodings as they are. A file that cannot be
    // opened gives an empty string, not an exception.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a file's text gives, read as the source reads it.
struct file_reading {
    // Cues may view bytes or storage, so both are kept beside parsed. Use a reading where it was
    // built: copying or moving it could leave the cues pointing into the old strings.
    std::string bytes;
    std::string storage;
    parsed_subtitles parsed;

    explicit file_reading(const std::filesystem::path& path) : bytes(bytes_of(path)) {
        // The converted text may lie in storage, which is why storage is a member and not a local
        // of this constructor.
        const std::string_view text = utf8_subtitle_text(bytes, "", storage);
        // The format is probed on the bytes as read, before conversion; a file that no format
        // claims is parsed as SRT.
        parsed = parse_subtitles(probe_subtitle_format(bytes).value_or(subtitle_format::srt), text);
    }
};

std::vector<std::string> payloads_of_file(const std::filesystem::path& path) {
    const file_reading reading(path);
    std::vector<std::string> payloads;
    std::string joined;
    for (const cue& c : reading.parsed.cues.cues()) {
        // Copied at once, because joined is handed to cue_payload again for the next cue.
        payloads.emplace_back(cue_payload(reading.parsed, c, joined));
    }
    return payloads;
}

std::vector<shown> shown_by_file(const std::filesystem::path& path) {
    const file_reading reading(path);
    const parsed_subtitles& parsed = reading.parsed;
    // The fixtures are whole files, so a block passed over is a failure even if the cues happen to
    // agree.
    EXPECT_EQ(parsed.passed_over, 0u);
    const auto extractor = cuesift::make_subtitle_text_extractor(codec_id(parsed.format));
    std::vector<shown> seen;
    std::string extracted;
    std::string joined;
    for (const cue& c : parsed.cues.cues()) {
        const std::string_view payload = cue_payload(parsed, c, joined);
        // The extractor takes bytes, so the characters are viewed as such without a copy. The
        // result lands in extracted, which is reused for each cue and copied into the list below.
        extractor->extract({reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()},
                           extracted);
        seen.push_back({std::string(codec_id(parsed.format)), c.start.count(), c.end.count(), extracted});
    }
    return seen;
}

class mkvmerge_twin : public ::testing::TestWithParam<const char*> {};

TEST_P(mkvmerge_twin, file_shows_what_its_twin_shows) {
    const std::filesystem::path file = fixtures / GetParam();
    const std::vector<shown> twin = shown_by_twin(file.string() + ".mkv");
    // Two empty lists would be equal, so without this a twin that gave nothing could let the
    // comparison pass.
    ASSERT_FALSE(twin.empty());
    EXPECT_EQ(shown_by_file(file), twin);
}

// Byte for byte, the payloads a muxer stores: SRT lines joined with CR LF, WebVTT's with LF, an
// ASS event's fields after its ReadOrder.
class mkvmerge_twin_payloads : public ::testing::TestWithParam<const char*> {};

TEST_P(mkvmerge_twin_payloads, are_the_twins_blocks) {
    const std::filesystem::path file = fixtures / GetParam();
    EXPECT_EQ(payloads_of_file(file), payloads_of_twin(file.string() + ".mkv"));
}

// GoogleTest allows just letters, digits and underscores in test names, so "hand.srt" becomes
// "hand_srt".
std::string case_name(const ::testing::TestParamInfo<const char*>& info) {
    std::string name = info.param;
    for (char& c : name) {
        if (c == '.') c = '_';
    }
    return name;
}

// A name added here needs two files in the fixtures folder, such as hand.srt and hand.srt.mkv.
INSTANTIATE_TEST_SUITE_P(files, mkvmerge_twin,
                         ::testing::Values("hand.srt", "hand.ass", "hand.ssa", "hand.vtt", "ffmpeg.srt",
                                           "ffmpeg.ass", "ffmpeg.vtt", "cp1252.srt", "shift_jis.srt",
                                           "utf16le.srt", "utf16be.ass"),
                         case_name);

// hand.vtt is not here: mkvmerge rewrites a WebVTT cue's inner timestamps ("<00:00:06.500>") as
// times from the cue's start, which its text does not show.
INSTANTIATE_TEST_SUITE_P(files, mkvmerge_twin_payloads,
                         ::testing::Values("hand.srt", "hand.ass", "hand.ssa", "ffmpeg.srt", "ffmpeg.ass",
                                           "ffmpeg.vtt", "cp1252.srt", "shift_jis.srt", "utf16le.srt",
                                           "utf16be.ass"),
                         case_name);

}  // namespace
}  // namespace subtitle_file
