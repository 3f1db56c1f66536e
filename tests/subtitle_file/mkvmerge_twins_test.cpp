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

std::ostream& operator<<(std::ostream& out, const shown& s) {
    return out << "{" << s.codec_id << ", " << s.start_ns << ", "
               << (s.end_ns ? std::to_string(*s.end_ns) : "none") << ", \"" << s.text << "\"}";
}

class every_text final : public cuesift::matcher {
public:
    cuesift::match_result match(std::string_view) const override { return cuesift::match_span{}; }
};

class recording_action final : public cuesift::action {
public:
    bool needs_time() const override { return true; }
    void match(const cuesift::subtitle_event& event) override {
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
    EXPECT_FALSE(outcome.warning) << *outcome.warning;
    return action.seen;
}

std::vector<shown> shown_by_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string storage;
    const std::string_view text = utf8_subtitle_text(bytes, "", storage);
    const auto format = probe_subtitle_format(bytes);
    if (!format) return {};
    const parsed_subtitles parsed = parse_subtitles(*format, text);
    EXPECT_EQ(parsed.passed_over, 0u);
    const auto extractor = cuesift::make_subtitle_text_extractor(codec_id(parsed.format));
    std::vector<shown> seen;
    std::string extracted;
    for (const cue& c : parsed.cues.cues()) {
        const std::string_view payload = parsed.cues.payload(c);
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
    ASSERT_FALSE(twin.empty());
    EXPECT_EQ(shown_by_file(file), twin);
}

INSTANTIATE_TEST_SUITE_P(
    files, mkvmerge_twin,
    ::testing::Values("hand.srt", "hand.ass", "hand.ssa", "hand.vtt", "ffmpeg.srt", "ffmpeg.ass",
                      "ffmpeg.vtt", "cp1252.srt", "shift_jis.srt", "utf16le.srt",
                      "utf16be.ass"),
    [](const auto& info) {
        std::string name = info.param;
        for (char& c : name) {
            if (c == '.') c = '_';
        }
        return name;
    });

}  // namespace
}  // namespace subtitle_file
