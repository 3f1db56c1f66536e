#pragma once

// The bodies of the fuzz targets, shared by the libFuzzer programs and the ordinary test binary
// (which replays the seeds and every committed regression input through them).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "file/byte_span.hpp"
#include "matroska/frame_decoder.hpp"
#include "search/matcher.hpp"

namespace cuesift::fuzzing {

// Thrown when an outcome breaks a promise of the program (a frame outside the file, an
// extractor's text of the wrong shape, a literal that fails to match itself). Deliberately not a
// std::exception: those are the program's reported errors, this is a fault in it.
struct broken_promise {
    const char* what;
};

// The work an input may cost, counted as the bytes handed to the matcher, and a charge per frame
// so that many empty frames count too: so much per byte of the input, past a fixed allowance. One
// zlib layer inflates at most about 1,032 times; header stripping adds its few KiB of settings to
// each frame, and a laced frame takes a byte. The allowance is the decoding budget every file gets
// whatever its size, and 1 MiB more: stacked layers may spend that budget on a small file, as the
// search allows. More is a cost the file multiplies: a finding, as a crash is.
constexpr std::uint64_t work_per_input_byte = 16 * 1024;
constexpr std::uint64_t work_allowance = matroska::decoded_bytes_floor + (1 << 20);
constexpr std::uint64_t work_per_frame = 64;

// Counts the work of one input's search; throws broken_promise once it passes the bound.
class work_meter {
public:
    explicit work_meter(std::size_t input_size) noexcept
        : bound_(work_allowance + work_per_input_byte * input_size) {}
    void add_frame(std::size_t bytes) {
        work_ += work_per_frame + bytes;
        if (work_ > bound_) throw broken_promise{"the work of a file stays within a bound of its size"};
    }

private:
    std::uint64_t bound_;
    std::uint64_t work_ = 0;
};

struct found_subtitle {
    std::string text;
    std::chrono::nanoseconds timestamp{};
    match_span span;
    std::uint64_t track = 0;
    int lace_index = 0;
    std::optional<std::chrono::nanoseconds> end_time;
    friend bool operator==(const found_subtitle&, const found_subtitle&) = default;
};

// What one file's search came to: the matches before the end, and the message of the
// std::exception that ended it early, if one did.
struct search_outcome {
    std::vector<found_subtitle> matches;
    std::optional<std::string> error;
    friend bool operator==(const search_outcome&, const search_outcome&) = default;
};

// Searches the bytes of a whole file with the per-file search, asking each match for its
// timestamp as the print action does, and checking that its frame lies inside `file` and that the
// text handed to the matcher stays within a bound of the file's size. Only the per-file errors
// (std::runtime_error) end up in the outcome; anything else is thrown on.
search_outcome search_bytes(cuesift::byte_span file, const matcher& run_matcher);

// Open a document from arbitrary bytes and use everything it offers.
void fuzz_document(const std::uint8_t* data, std::size_t size);
// The file written to a temporary folder and searched through its path, as the program does (its
// mapping, and the read calls of the index path): the same outcome as its bytes searched in memory.
void fuzz_file_search(const std::uint8_t* data, std::size_t size);
// A generated indexed file (fuzz/indexed_file_generator.hpp) searched by the index path, reading
// through copies, and by the walk: the same outcome.
void fuzz_index_against_walk(const std::uint8_t* data, std::size_t size);
// Every extractor on an arbitrary payload, checking the shape of its text; a failure other than
// the engine's limits is a finding.
void fuzz_extractors(const std::uint8_t* data, std::size_t size);
// escape_literal, user expressions and the --include translation, compiled and matched.
void fuzz_patterns(const std::uint8_t* data, std::size_t size);
// The override-block scan and the ASS extractor against the regular expression they replaced.
void fuzz_ass_overrides(const std::uint8_t* data, std::size_t size);
// A subtitle file's bytes through the probe, the conversion to UTF-8 and one kind's parser,
// checking the cues' order, times and payload sizes, then their extractor on every payload.
void fuzz_srt(const std::uint8_t* data, std::size_t size);
void fuzz_ass(const std::uint8_t* data, std::size_t size);
void fuzz_webvtt(const std::uint8_t* data, std::size_t size);
// An MP4 file's bytes searched through the piece reader twice, reading in place and through
// copies spoilt at the next read: the same outcome, within the cost bound.
void fuzz_mp4(const std::uint8_t* data, std::size_t size);
// A bare PGS file through the .sup reader and the decoder, and the same bytes as one Matroska
// block: every picture within its size limit, of the size it says, and all of them within the
// decoders' budget.
void fuzz_pgs(const std::uint8_t* data, std::size_t size);
// The length of a VobSub track's settings (2 bytes, big-endian), the settings, then SPU packets
// one after another, each as long as its own size field says: the same promises.
void fuzz_vobsub(const std::uint8_t* data, std::size_t size);

}  // namespace cuesift::fuzzing
