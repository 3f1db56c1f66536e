/*
 * Drives a frame decoder over hand-built tracks and checks what each stored frame turns into, or
 * which message comes out when it cannot be decoded. A list of encodings first becomes a track
 * decoding, or is refused; that decoding and the stored bytes then go to a decoder, which hands
 * back a span. One decoder serves many frames and tracks, so its buffers and its budget carry over
 * from call to call. Tests of a single frame therefore use a new decoder, while those on reuse,
 * recovery and budget keep one through several calls.
 */
#include "matroska/frame_decoder.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/thrown_message.hpp"
#include "support/ebml_writer.hpp"
#include "support/zlib_stream.hpp"

namespace matroska {
namespace {

using ebml_writer::bytes;
using ebml_writer::span_of;
using ebml_writer::zlib_stream;
using cuesift::testing::thrown_message;

bytes text_bytes(std::string_view text) { return bytes(text.begin(), text.end()); }
// Copies the decoded characters out, so the string stays good when a later decode writes over the
// decoder's buffer.
std::string text_of(byte_span decoded) { return std::string(decoded.chars()); }

// Serves any case type with a `name` field. GoogleTest makes these names part of the test names,
// so they must be unique within a suite and hold only letters, digits and underscores.
template <class Case>
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// Sets nothing but the order: the default values of the other fields already describe a
// zlib-compressed track, which the refused cases change one field at a time.
content_encoding zlib(std::uint64_t order = 0) { return {.order = order}; }
// Algorithm 3 keeps the stripped header in its settings; decoding puts those bytes back in front
// of the frame.
content_encoding header_stripping(std::string_view header, std::uint64_t order = 0) {
    return {.order = order, .compression_algorithm = 3, .compression_settings = text_bytes(header)};
}

// For encodings that must be accepted. A refusal throws here, so a badly set up test stops with a
// clear reason instead of reading an empty result.
track_decoding decoding_of(const std::vector<content_encoding>& encodings) {
    auto decoding = decoding_for(encodings);
    if (!decoding) throw std::logic_error("encodings refused");
    return std::move(*decoding);
}

struct refused_case {
    const char* name;
    std::vector<content_encoding> encodings;
};
// GoogleTest finds this by argument-dependent lookup, which is why it sits in the namespace of the
// case type. Without it a failing case would be printed as a dump of the object's bytes.
void PrintTo(const refused_case& c, std::ostream* out) { *out << c.name; }

class refused_encodings : public ::testing::TestWithParam<refused_case> {};

TEST_P(refused_encodings, leave_no_decoder) {
    EXPECT_FALSE(decoding_for(GetParam().encodings).has_value());
}

// Each row departs from an accepted track in one respect. An encryption setting is enough to
// refuse an encoding even where its type is left at the default, and one refused encoding refuses
// the whole list, though the other is plain zlib. The header limit applies to the sum over all
// encodings: 2048 + 2049 = 4097 bytes is one too many, although either header alone would fit in
// 4096.
INSTANTIATE_TEST_SUITE_P(
    tracks_not_searched, refused_encodings,
    ::testing::Values(
        refused_case{"encryption", {{.type = 1, .encryption_stored = true}}},
        refused_case{"encryption_typed_as_compression", {{.encryption_stored = true}}},
        refused_case{"unknown_type", {{.type = 2}}},
        refused_case{"bzlib", {{.compression_algorithm = 1}}},
        refused_case{"lzo1x", {{.compression_algorithm = 2}}},
        refused_case{"unknown_algorithm", {{.compression_algorithm = 4}}},
        refused_case{"codec_private_only", {{.scope = 2}}},
        refused_case{"frames_and_codec_private", {{.scope = 3}}},
        refused_case{"next_encoding", {{.scope = 4}}},
        refused_case{"one_of_two", {zlib(1), {.compression_algorithm = 1}}},
        refused_case{"header_past_4_kib", {header_stripping(std::string(4097, 'h'))}},
        refused_case{"headers_undone_together_past_4_kib",
                     {header_stripping(std::string(2048, 'a'), 0),
                      header_stripping(std::string(2049, 'b'), 1)}}),
    case_name<refused_case>);

TEST(frame_decoder, without_encodings_hands_back_the_stored_bytes) {
    const bytes stored = text_bytes("as stored");
    frame_decoder decoder;
    const byte_span decoded = decoder.decode(decoding_of({}), span_of(stored));
    // The same address, not just equal bytes: the span points into the caller's frame, so it lasts
    // only as long as `stored` does.
    EXPECT_EQ(decoded.data(), stored.data());
    EXPECT_EQ(decoded.size(), stored.size());
}

struct decoding_case {
    const char* name;
    std::vector<content_encoding> encodings;  // in stored order
    bytes stored;
    std::string decoded;
};
void PrintTo(const decoding_case& c, std::ostream* out) { *out << c.name; }

class decoding : public ::testing::TestWithParam<decoding_case> {};

TEST_P(decoding, undoes_every_encoding) {
    const decoding_case& c = GetParam();
    frame_decoder decoder;
    EXPECT_EQ(text_of(decoder.decode(decoding_of(c.encodings), span_of(c.stored))), c.decoded);
}

// A muxer applies order 0 first; the highest order is undone first, whatever the stored order.
const bytes hello_zlib = zlib_stream("hello");
// A zlib stream opens with a two-byte header, which is cut off here and kept apart below. Both
// parts must be defined after `hello_zlib`, since variables at namespace scope in one file are
// initialized in the order they are written.
const bytes hello_zlib_without_header(hello_zlib.begin() + 2, hello_zlib.end());
const std::string hello_zlib_header(hello_zlib.begin(), hello_zlib.begin() + 2);

// With headers on both sides of the compression, order 4 adds nothing, order 3 puts back the
// second byte of the zlib header and order 2 the first. Only then is the stream whole, so order 1
// can inflate it to "hello", and order 0 puts "<i>" in front. Undoing 2 before 3 would swap the
// header bytes and leave nothing zlib can read.
INSTANTIATE_TEST_SUITE_P(
    encodings, decoding,
    ::testing::Values(
        decoding_case{"zlib_by_default", {zlib()}, zlib_stream("Hello, world"), "Hello, world"},
        decoding_case{"zlib_of_nothing", {zlib()}, zlib_stream(""), ""},
        decoding_case{"header_put_back", {header_stripping("<i>")}, text_bytes("hi</i>"),
                      "<i>hi</i>"},
        decoding_case{"empty_header", {header_stripping("")}, text_bytes("as is"), "as is"},
        decoding_case{"header_onto_empty_frame", {header_stripping("all")}, {}, "all"},
        decoding_case{"stripped_then_compressed",
                      {header_stripping("<i>", 0), zlib(1)},
                      zlib_stream("hello</i>"),
                      "<i>hello</i>"},
        decoding_case{"stripped_then_compressed_stored_in_reverse",
                      {zlib(1), header_stripping("<i>", 0)},
                      zlib_stream("hello</i>"),
                      "<i>hello</i>"},
        decoding_case{"compressed_then_stripped_of_the_zlib_header",
                      {zlib(0), header_stripping(hello_zlib_header, 1)},
                      hello_zlib_without_header,
                      "hello"},
        decoding_case{"header_of_4_kib", {header_stripping(std::string(4096, 'h'))},
                      text_bytes("!"), std::string(4096, 'h') + "!"},
        decoding_case{"two_headers_highest_order_nearest_the_frame",
                      {header_stripping("<b>", 0), header_stripping("<i>", 1)},
                      text_bytes("hi"),
                      "<b><i>hi"},
        decoding_case{"headers_on_both_sides_of_compression",
                      {header_stripping("<i>", 0), zlib(1), header_stripping(hello_zlib_header.substr(0, 1), 2),
                       header_stripping(hello_zlib_header.substr(1), 3), header_stripping("", 4)},
                      hello_zlib_without_header,
                      "<i>hello"},
        decoding_case{"compressed_twice",
                      {zlib(0), zlib(1)},
                      [] {
                          // The compressed bytes are themselves the text of the second
                          // compression, so decoding has to inflate two times, the second time
                          // from its own output.
                          const bytes inner = zlib_stream("twice");
                          return zlib_stream(std::string(inner.begin(), inner.end()));
                      }(),
                      "twice"}),
    case_name<decoding_case>);

// After a frame larger than any before, smaller ones of any track are decoded in the same buffers,
// whole and without what was left there: by inflating alone, and by inflating then putting a
// header back.
TEST(frame_decoder, shares_its_buffers_between_frames_and_tracks) {
    const track_decoding inflate_only = decoding_of({zlib()});
    // Zlib has the higher order, so "hort" is inflated first and the "S" is put in front
    // afterwards, giving "Short".
    const track_decoding stacked = decoding_of({header_stripping("S"), zlib(1)});
    const bytes large = zlib_stream(std::string(100'000, 'x'));
    const bytes small = zlib_stream("hort");
    frame_decoder decoder;

    const byte_span large_inflated = decoder.decode(inflate_only, span_of(large));
    EXPECT_EQ(large_inflated.size(), 100'000u);
    const byte_span small_inflated = decoder.decode(inflate_only, span_of(small));
    EXPECT_EQ(text_of(small_inflated), "hort");
    // Only the address of the earlier span may be used now, as its contents have been written
    // over. Equal addresses show that the smaller frame went into the memory already grown for the
    // large one.
    EXPECT_EQ(small_inflated.data(), large_inflated.data());

    const byte_span large_restored = decoder.decode(stacked, span_of(large));
    // 100,000 inflated bytes and the one-byte header.
    EXPECT_EQ(large_restored.size(), 100'001u);
    const byte_span small_restored = decoder.decode(stacked, span_of(small));
    EXPECT_EQ(text_of(small_restored), "Short");
    EXPECT_EQ(small_restored.data(), large_restored.data());
    // Going back to the first track lands in the same inflating buffer, so decoding the stacked
    // track in between did not move it.
    EXPECT_EQ(decoder.decode(inflate_only, span_of(small)).data(), large_inflated.data());
}

struct failure_case {
    const char* name;
    bytes stored;
    // Only the part that differs between cases; the test puts the common prefix in front.
    std::string message;
};
void PrintTo(const failure_case& c, std::ostream* out) { *out << c.name; }

class zlib_failure : public ::testing::TestWithParam<failure_case> {};

// The second decode uses the decoder that has just failed, so it passes only if nothing of the
// broken stream is left in the inflating state.
TEST_P(zlib_failure, is_reported_and_the_next_frame_decodes) {
    const track_decoding inflate_only = decoding_of({zlib()});
    frame_decoder decoder;
    EXPECT_EQ(thrown_message([&] { decoder.decode(inflate_only, span_of(GetParam().stored)); }),
              "Failed to decompress subtitle frame: " + GetParam().message);
    EXPECT_EQ(text_of(decoder.decode(inflate_only, span_of(zlib_stream("next")))), "next");
}

// Long enough to cut inside. The last four bytes of a zlib stream are its checksum, so dropping
// six also takes two bytes of compressed data.
const bytes long_zlib = zlib_stream(std::string(5'000, 'a') + "the end");

INSTANTIATE_TEST_SUITE_P(
    corrupt_streams, zlib_failure,
    ::testing::Values(
        failure_case{"not_zlib", text_bytes("plain text"),
                     "corrupt zlib stream (incorrect header check)"},
        failure_case{"empty_frame", {}, "zlib stream cut short"},
        failure_case{"cut_short", bytes(long_zlib.begin(), long_zlib.end() - 6),
                     "zlib stream cut short"},
        failure_case{"wrong_checksum",
                     [] {
                         bytes wrong = hello_zlib;
                         // Changes one bit of the checksum that ends the stream. The data still
                         // inflates in full, and the error shows only when the checksum is
                         // compared at the end.
                         wrong.back() ^= 1;
                         return wrong;
                     }(),
                     "corrupt zlib stream (incorrect data check)"},
        failure_case{"needs_a_dictionary", ebml_writer::raw({0x78, 0xBB, 0, 0, 0, 1, 0x03, 0x00}),
                     "zlib stream needs a dictionary"}),
    case_name<failure_case>);

TEST(frame_decoder, inflates_up_to_64_mib_and_refuses_a_byte_more) {
    const track_decoding inflate_only = decoding_of({zlib()});
    frame_decoder decoder;
    const bytes at_limit = ebml_writer::zlib_stream_of_zeros(inflated_frame_limit);
    const bytes past_limit = ebml_writer::zlib_stream_of_zeros(inflated_frame_limit + 1);
    EXPECT_LT(past_limit.size(), 100'000u);  // a small frame: the limit guards against bombs

    // The limit itself is allowed: a frame of exactly that size comes back whole.
    EXPECT_EQ(decoder.decode(inflate_only, span_of(at_limit)).size(), inflated_frame_limit);
    // A decoder of its own: this one spent its budget on the first frame.
    EXPECT_EQ(thrown_message([&] { frame_decoder().decode(inflate_only, span_of(past_limit)); }),
              "Failed to decompress subtitle frame: more than 64 MiB once inflated");
}


// Every step of every frame counts towards the file's budget, which each stored byte decoded
// raises: frames that decode to more than they earn fail once the floor is spent, with the file's
// message, the failing frame decoded only up to the budget.
TEST(frame_decoder, decodes_at_most_its_budget_for_the_file) {
    constexpr std::uint64_t floor = std::uint64_t{1} << 20;
    const bytes zeros = ebml_writer::zlib_stream_of_zeros(256 << 10);
    const bytes one_byte = text_bytes("x");
    const struct {
        const char* name;
        track_decoding decoding;
        // A reference, so the frames named in the table have to be declared before it and outlive
        // it.
        const bytes& stored;
        std::uint64_t size;   // of each decoded frame
        // Inflating and then restoring costs both outputs: 262,144 bytes for the first step and
        // 262,147 for the second, 524,291 in all, though the frame handed back has only 262,147.
        std::uint64_t spent;  // by each frame, every step counted
    } cases[] = {
        {"inflated", decoding_of({zlib()}), zeros, 256 << 10, 256 << 10},
        {"inflated_then_restored", decoding_of({header_stripping("<i>"), zlib(1)}), zeros,
         (256 << 10) + 3, 2 * (256 << 10) + 3},
        {"restored", decoding_of({header_stripping(std::string(4096, 'h'))}), one_byte, 4097, 4097},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // What a frame takes from the floor once its own stored bytes have earned their share. For
        // the one-byte frame that is 4097 - 32 = 4065. The subtraction is unsigned, so a case must
        // spend more than it earns.
        const std::uint64_t kept = c.spent - c.stored.size() * decoded_per_stored_byte;
        frame_decoder decoder(floor);
        std::uint64_t decoded = 0;
        std::string failure;
        // The bound ends the loop if the budget never runs out; the expected counts lie well below
        // it.
        while (failure.empty() && decoded < 1000) {
            failure = thrown_message([&] {
                EXPECT_EQ(decoder.decode(c.decoding, span_of(c.stored)).size(), c.size);
                // Reached only when the decode did not throw, so the failing frame is not counted.
                ++decoded;
            });
        }
        // The division rounds down because a frame that fits only in part fails. For the one-byte
        // frame, 1,048,576 / 4065 gives 257 frames, and the 258th goes over.
        EXPECT_EQ(decoded, floor / kept);
        EXPECT_EQ(failure, "Failed to decompress subtitle frame: the file's frames decode to more "
                           "than 1 MiB and 32 bytes for each byte stored");
    }
}

TEST(frame_decoder, frames_stored_as_they_are_cost_nothing_of_the_budget) {
    const bytes stored = text_bytes("as stored");
    // With a floor of zero, the budget holds nothing before the first stored byte comes in.
    frame_decoder decoder(0);
    EXPECT_EQ(decoder.decode(decoding_of({}), span_of(stored)).size(), stored.size());
    EXPECT_EQ(text_of(decoder.decode(decoding_of({header_stripping("")}), span_of(stored))),
              "as stored");
}

}  // namespace
}  // namespace matroska
