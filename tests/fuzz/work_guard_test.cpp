// The harness's cost guard: work past a bound of the input's size is a finding, as a crash is;
// what the search allows any file, its decoding budget, is not.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/targets.hpp"
#include "matroska/element_ids.hpp"
#include "support/ebml_writer.hpp"
#include "support/matroska_builder.hpp"
#include "support/zlib_stream.hpp"

namespace {

using namespace matroska_builder;
using ebml_writer::bytes;

// One frame of this many zero bytes once inflated.
constexpr std::uint64_t inflated_size = std::uint64_t{8} << 20;

// An SRT track whose frames are deflated `layers` times over, and one such frame.
bytes inflated_layers(int layers) {
    bytes frame = ebml_writer::zlib_stream_of_zeros(inflated_size);
    bytes encodings;
    for (int layer = 0; layer < layers; ++layer) {
        if (layer > 0) {
            frame = ebml_writer::zlib_stream(
                std::string_view(reinterpret_cast<const char*>(frame.data()), frame.size()));
        }
        ebml_writer::append_all(encodings, content_encoding({.order = static_cast<std::uint64_t>(layer),
                                                             .algorithm = 0}));
    }
    const bytes tracks = ebml_writer::element_of(
        matroska::tracks_id,
        track_entry(1, "S_TEXT/UTF8", 0x11, ebml_writer::element_of(matroska::content_encodings_id, encodings)));
    return file_of(seek_head_then({{matroska::info_id, 0}, {matroska::tracks_id, 1}},
                                  {segment_info(1'000'000), tracks,
                                   cluster(0, simple_block(1, 0, 0x80, frame))}));
}

TEST(work_guard, work_past_a_bound_of_the_input_size_is_a_finding) {
    using cuesift::fuzzing::work_meter;
    for (const std::size_t size : {std::size_t{0}, std::size_t{400}}) {
        const std::uint64_t bound =
            cuesift::fuzzing::work_allowance + cuesift::fuzzing::work_per_input_byte * size;
        work_meter meter(size);
        EXPECT_NO_THROW(meter.add_frame(bound - cuesift::fuzzing::work_per_frame)) << size;
        EXPECT_THROW(meter.add_frame(0), cuesift::fuzzing::broken_promise) << size;
    }
}

TEST(work_guard, decoding_within_the_search_budget_is_no_finding) {
    const bytes twice = inflated_layers(2);
    ASSERT_LT(twice.size(), 400u);  // 8 MiB of text from a file of a few hundred bytes
    EXPECT_NO_THROW(cuesift::fuzzing::fuzz_document(twice.data(), twice.size()));
}

}  // namespace
