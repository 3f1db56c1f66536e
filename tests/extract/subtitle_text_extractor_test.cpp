#include "extract/subtitle_text_extractor.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "extract/ass_text_extractor.hpp"
#include "extract/extract_case.hpp"
#include "extract/srt_text_extractor.hpp"
#include "extract/webvtt_text_extractor.hpp"

namespace cuesift {
namespace {

using namespace std::string_literals;

enum class kind { none, ass, srt, webvtt };

struct factory_case {
    const char* name;
    std::string codec_id;
    kind expected;
};

void PrintTo(const factory_case& c, std::ostream* out) { *out << c.name; }

kind kind_of(const subtitle_text_extractor* extractor) {
    if (extractor == nullptr) return kind::none;
    if (dynamic_cast<const ass_text_extractor*>(extractor) != nullptr) return kind::ass;
    if (dynamic_cast<const srt_text_extractor*>(extractor) != nullptr) return kind::srt;
    if (dynamic_cast<const webvtt_text_extractor*>(extractor) != nullptr) return kind::webvtt;
    ADD_FAILURE() << "unknown extractor type";
    return kind::none;
}

class factory : public ::testing::TestWithParam<factory_case> {};

TEST_P(factory, picks_by_exact_codec_id) {
    const factory_case& c = GetParam();
    EXPECT_EQ(kind_of(make_subtitle_text_extractor(c.codec_id).get()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    codec_ids, factory,
    ::testing::Values(
        factory_case{"ass", "S_TEXT/ASS", kind::ass},
        factory_case{"ssa_shares_ass", "S_TEXT/SSA", kind::ass},
        factory_case{"srt", "S_TEXT/UTF8", kind::srt},
        factory_case{"webvtt", "D_WEBVTT/SUBTITLES", kind::webvtt},
        factory_case{"lower_case", "s_text/ass", kind::none},
        factory_case{"one_letter_case", "S_TEXT/Utf8", kind::none},
        factory_case{"trailing_space", "S_TEXT/UTF8 ", kind::none},
        factory_case{"leading_space", " S_TEXT/ASS", kind::none},
        factory_case{"trailing_nul", "S_TEXT/SSA\0"s, kind::none},
        factory_case{"trailing_nuls", "D_WEBVTT/SUBTITLES\0\0\0"s, kind::none},
        factory_case{"prefix_only", "S_TEXT/UTF", kind::none},
        factory_case{"other_webvtt_name", "S_TEXT/WEBVTT", kind::none},
        factory_case{"other_text_codec", "S_TEXT/USF", kind::none},
        factory_case{"bitmap_codec", "S_HDMV/PGS", kind::none},
        factory_case{"video_codec", "V_MPEG4/ISO/AVC", kind::none},
        factory_case{"empty", "", kind::none}),
    [](const auto& info) { return std::string(info.param.name); });

// The text owns its bytes: it survives the payload's buffer being overwritten and freed, as a
// mapping is unmapped after its file is searched.
TEST(extracted_text, outlives_the_payload_for_every_codec) {
    struct owned_case {
        std::string_view codec_id;
        std::string payload;
        std::string expected;
    };
    const owned_case cases[] = {
        {"S_TEXT/ASS", "0,0,Default,,0,0,0,,Hi\\Nthere", "Hi there"},
        {"S_TEXT/SSA", "no event line", "no event line"},
        {"S_TEXT/UTF8", "<i>Hi</i>\nthere", "Hi there"},
        {"D_WEBVTT/SUBTITLES", " Hi&nbsp;there ", "Hi there"},
    };
    for (const owned_case& c : cases) {
        SCOPED_TRACE(std::string(c.codec_id));
        auto buffer = std::make_unique<char[]>(c.payload.size());
        c.payload.copy(buffer.get(), c.payload.size());
        const auto extractor = make_subtitle_text_extractor(c.codec_id);
        ASSERT_NE(extractor, nullptr);
        const std::string text =
            extractor->extract(testing::span_of({buffer.get(), c.payload.size()}));
        std::fill_n(buffer.get(), c.payload.size(), 'X');
        buffer.reset();
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(extractor->extract(matroska::byte_span()), "");
    }
}

}  // namespace
}  // namespace cuesift
