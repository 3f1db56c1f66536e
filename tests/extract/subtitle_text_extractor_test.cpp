/*
 * Checks which extractor the factory picks for a codec id, then what holds for the text of every
 * supported codec. Each test goes through make_subtitle_text_extractor, so a codec wired to the
 * wrong class fails here even if that class works. The extracted suite gets its parameterized test
 * here and its rows from the codecs' own test files, which must be linked into the same program.
 * The loops at the end check that the text owns its bytes, that a NUL ends the payload, and that
 * one string can be reused from frame to frame.
 */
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
#include "extract/webm_webvtt_text_extractor.hpp"
#include "extract/webvtt_text_extractor.hpp"

namespace cuesift {
namespace {

using testing::extracted;
using namespace std::string_literals;

// Names the concrete extractor class as a plain value, so a table row can state it; none stands
// for the null pointer the factory gives for an id it doesn't support.
enum class kind { none, ass, srt, webvtt, webm_webvtt };

struct factory_case {
    const char* name;
    // A std::string rather than a const char*, so that the rows with trailing NULs keep them:
    // "S_TEXT/SSA\0"s has 11 characters, and the id must be compared at that full length to be
    // refused.
    std::string codec_id;
    kind expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// factory_case. Without it a failure would print the raw bytes of the struct.
void PrintTo(const factory_case& c, std::ostream* out) { *out << c.name; }

// Asks for the dynamic type, since the factory returns the base class. The first cast that
// succeeds decides, so a class derived from one tested earlier would be reported as that earlier
// one.
kind kind_of(const subtitle_text_extractor* extractor) {
    if (extractor == nullptr) return kind::none;
    if (dynamic_cast<const ass_text_extractor*>(extractor) != nullptr) return kind::ass;
    if (dynamic_cast<const srt_text_extractor*>(extractor) != nullptr) return kind::srt;
    if (dynamic_cast<const webvtt_text_extractor*>(extractor) != nullptr) return kind::webvtt;
    if (dynamic_cast<const webm_webvtt_text_extractor*>(extractor) != nullptr) {
        return kind::webm_webvtt;
    }
    // A new extractor class without a branch above lands here. The explicit failure matters
    // because the none returned next would otherwise satisfy a row that expects no extractor.
    ADD_FAILURE() << "unknown extractor type";
    return kind::none;
}

class factory : public ::testing::TestWithParam<factory_case> {};

TEST_P(factory, picks_by_exact_codec_id) {
    const factory_case& c = GetParam();
    // The extractor is a temporary that lives to the end of this full expression, so the raw
    // pointer stays valid while kind_of looks at it.
    EXPECT_EQ(kind_of(make_subtitle_text_extractor(c.codec_id).get()), c.expected);
}

// The supported ids come first, then near misses that must give no extractor: another letter case,
// a space at either end, trailing NULs, or just a prefix. The names become part of the test names,
// so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    codec_ids, factory,
    ::testing::Values(
        factory_case{"ass", "S_TEXT/ASS", kind::ass},
        factory_case{"ssa_shares_ass", "S_TEXT/SSA", kind::ass},
        factory_case{"srt", "S_TEXT/UTF8", kind::srt},
        factory_case{"matroska_webvtt", "S_TEXT/WEBVTT", kind::webvtt},
        factory_case{"webm_subtitles", "D_WEBVTT/SUBTITLES", kind::webm_webvtt},
        factory_case{"webm_captions", "D_WEBVTT/CAPTIONS", kind::webm_webvtt},
        factory_case{"webm_descriptions", "D_WEBVTT/DESCRIPTIONS", kind::webm_webvtt},
        factory_case{"webm_metadata_is_no_text", "D_WEBVTT/METADATA", kind::none},
        factory_case{"webm_kind_prefix_only", "D_WEBVTT/", kind::none},
        factory_case{"webm_kind_lower_case", "D_WEBVTT/captions", kind::none},
        factory_case{"matroska_webvtt_trailing_nul", "S_TEXT/WEBVTT\0"s, kind::none},
        factory_case{"lower_case", "s_text/ass", kind::none},
        factory_case{"one_letter_case", "S_TEXT/Utf8", kind::none},
        factory_case{"trailing_space", "S_TEXT/UTF8 ", kind::none},
        factory_case{"leading_space", " S_TEXT/ASS", kind::none},
        factory_case{"trailing_nul", "S_TEXT/SSA\0"s, kind::none},
        factory_case{"trailing_nuls", "D_WEBVTT/SUBTITLES\0\0\0"s, kind::none},
        factory_case{"prefix_only", "S_TEXT/UTF", kind::none},
        factory_case{"other_webvtt_name", "S_TEXT/VTT", kind::none},
        factory_case{"other_text_codec", "S_TEXT/USF", kind::none},
        factory_case{"bitmap_codec", "S_HDMV/PGS", kind::none},
        factory_case{"video_codec", "V_MPEG4/ISO/AVC", kind::none},
        factory_case{"empty", "", kind::none}),
    [](const auto& info) { return std::string(info.param.name); });

// Every codec's table, instantiated beside its extractor, read through the extractor the factory
// gives for the row's codec id.
TEST_P(extracted, gives_exact_text) {
    const testing::codec_case& c = GetParam();
    const auto extractor = make_subtitle_text_extractor(c.codec_id);
    // An assertion rather than an expectation, because the next line dereferences the pointer.
    ASSERT_NE(extractor, nullptr);
    EXPECT_EQ(testing::extract_text(*extractor, testing::span_of(c.row.payload)), c.row.expected);
}

// The text owns its bytes: it survives the payload's buffer being overwritten and freed, as a
// mapping is unmapped after its file is searched.
TEST(extracted_text, outlives_the_payload_for_every_codec) {
    struct owned_case {
        std::string_view codec_id;
        std::string payload;
        std::string expected;
    };
    // "no event line" comes back unchanged, so its row shows that text taken whole is copied too,
    // not just text that had something removed.
    const owned_case cases[] = {
        {"S_TEXT/ASS", "0,0,Default,,0,0,0,,Hi\\Nthere", "Hi there"},
        {"S_TEXT/SSA", "no event line", "no event line"},
        {"S_TEXT/UTF8", "<i>Hi</i>\nthere", "Hi there"},
        {"S_TEXT/WEBVTT", " Hi&nbsp;there ", "Hi there"},
        {"D_WEBVTT/SUBTITLES", "intro-1\nposition:10%\n Hi&nbsp;there ", "Hi there"},
    };
    for (const owned_case& c : cases) {
        SCOPED_TRACE(std::string(c.codec_id));
        // Sized to the payload exactly, with no terminating NUL after it, so the extractor has
        // only the span's length to tell it where to stop.
        auto buffer = std::make_unique<char[]>(c.payload.size());
        c.payload.copy(buffer.get(), c.payload.size());
        const auto extractor = make_subtitle_text_extractor(c.codec_id);
        ASSERT_NE(extractor, nullptr);
        const std::string text =
            testing::extract_text(*extractor, testing::span_of({buffer.get(), c.payload.size()}));
        // Overwritten before it is freed, because freed memory may keep its old bytes for a while
        // and hide a text that still refers to it.
        std::fill_n(buffer.get(), c.payload.size(), 'X');
        buffer.reset();
        EXPECT_EQ(text, c.expected);
        // extract_text starts from a filled string, so an empty result shows that extract clears
        // it even when there is nothing to read.
        EXPECT_EQ(testing::extract_text(*extractor, cuesift::byte_span()), "");
    }
}

// Muxers that write C strings end the payload with NUL and leave junk after it: every codec reads
// up to the first NUL only, whatever follows.
TEST(extracted_text, ends_at_the_first_nul_for_every_codec) {
    // Holds a line break, a second NUL and an opening tag after the first NUL, each of which would
    // show in the text or change it if reading went on. The s suffix keeps the bytes after the
    // first NUL.
    const std::string junk = "\0\xDE\xAD\xBE\xEF\nmore, junk\0<i>"s;
    // The NUL must cut the payload before its structure is parsed. In the row with ",0,0,0,,Hi"
    // after the junk, the cut leaves "0,0,Default", too few fields for an event line, so that
    // remainder is the text.
    const struct {
        std::string_view codec_id;
        std::string payload;
        std::string expected;
    } cases[] = {
        {"S_TEXT/UTF8", "This is the first" + junk, "This is the first"},
        {"S_TEXT/UTF8", "<i>Two</i>\r\nlines" + junk, "Two lines"},
        {"S_TEXT/ASS", "0,0,Default,,0,0,0,,This is the first" + junk, "This is the first"},
        {"S_TEXT/SSA", "0,0,Default ,Olly,,,,,{\\i1}This{\\i0}\\Nfirst" + junk, "This first"},
        {"S_TEXT/ASS", "0,0,Default" + junk + ",0,0,0,,Hi", "0,0,Default"},
        {"S_TEXT/WEBVTT", " <v Bob>This is the first " + junk, "This is the first"},
        {"D_WEBVTT/SUBTITLES", "\n\nThis is the first" + junk, "This is the first"},
        {"D_WEBVTT/CAPTIONS", "cap-1\nposition:90%\n[door creaks]" + junk, "[door creaks]"},
        {"D_WEBVTT/DESCRIPTIONS", "\n\nA door opens." + junk, "A door opens."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.codec_id) + ": " + c.expected);
        const auto extractor = make_subtitle_text_extractor(c.codec_id);
        ASSERT_NE(extractor, nullptr);
        EXPECT_EQ(testing::extract_text(*extractor, testing::span_of(c.payload)), c.expected);
        // A NUL first leaves nothing to read.
        EXPECT_EQ(testing::extract_text(*extractor, testing::span_of(junk)), "");
    }
}

// One string serves every frame: each text replaces the one before, and once the string has held
// the longest text, later frames write into the same memory.
TEST(extracted_text, reuses_one_string_for_every_codec) {
    const std::string long_line(500, 'a');
    const struct {
        std::string_view codec_id;
        std::string long_payload;
        std::string short_payload;
        std::string short_text;
    } cases[] = {
        {"S_TEXT/ASS", "0,0,Default,,0,0,0,,{\\i1}" + long_line + "\\Nb",
         "0,0,Default,,0,0,0,,Hi\\Nthere", "Hi there"},
        {"S_TEXT/SSA", long_line, "no event line", "no event line"},
        {"S_TEXT/UTF8", "<i>" + long_line + "</i>\nb", "<i>Hi</i>\nthere", "Hi there"},
        {"S_TEXT/WEBVTT", " " + long_line + "&nbsp;\n", " Hi&nbsp;there ", "Hi there"},
        {"D_WEBVTT/SUBTITLES", "\n\n" + long_line, "id\n\n Hi&nbsp;there ", "Hi there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.codec_id));
        const auto extractor = make_subtitle_text_extractor(c.codec_id);
        ASSERT_NE(extractor, nullptr);
        std::string text;
        extractor->extract(testing::span_of(c.long_payload), text);
        // Text this long lives on the heap. A short one could sit inside the string object, where
        // an unchanged address would prove nothing about reuse.
        ASSERT_GE(text.size(), 500u);  // beyond the string's own small buffer
        const char* const memory = text.data();
        extractor->extract(testing::span_of(c.short_payload), text);
        EXPECT_EQ(text, c.short_text);
        EXPECT_EQ(text.data(), memory);
        // The long text again, after the short one: the address holds only if the short frame left
        // the capacity in place.
        extractor->extract(testing::span_of(c.long_payload), text);
        EXPECT_EQ(text.data(), memory);
    }
}

}  // namespace
}  // namespace cuesift
