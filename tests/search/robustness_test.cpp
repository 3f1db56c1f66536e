// Truncation and corruption sweeps, searched in-process. Every prefix of every real file, and
// thousands of single-byte corruptions of each: each search must end normally, with matches and/or
// a reported error, and a truncated file may not invent matches the whole file lacks. Generated
// files of many small Clusters, whose every frame's place is known: every prefix must give every
// frame that ends before the cut, and a byte changed anywhere in a Cluster may lose that Cluster's
// frames but no other.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/targets.hpp"
#include "matroska/ebml.hpp"
#include "matroska/element_ids.hpp"
#include "search/plain_matcher.hpp"
#include "support/ebml_writer.hpp"
#include "support/matroska_builder.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define CUESIFT_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CUESIFT_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef CUESIFT_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace {

namespace fs = std::filesystem;
using cuesift::fuzzing::found_subtitle;
using cuesift::fuzzing::search_bytes;
using cuesift::fuzzing::search_outcome;

#ifdef CUESIFT_ADDRESS_SANITIZER
constexpr bool under_address_sanitizer = true;
// Marks bytes past a prefix unreadable, so a read beyond the truncated file is a report.
void forbid(const std::uint8_t* from, std::size_t length) { ASAN_POISON_MEMORY_REGION(from, length); }
void allow(const std::uint8_t* from, std::size_t length) { ASAN_UNPOISON_MEMORY_REGION(from, length); }
#else
constexpr bool under_address_sanitizer = false;
void forbid(const std::uint8_t*, std::size_t) {}
void allow(const std::uint8_t*, std::size_t) {}
#endif

// Files this large get their first and last window of prefixes in full and a stride between.
// Under AddressSanitizer, where each search is slower, the sweeps are samples of the optimised
// build's: every cut through the headers at either end, and a stride through the rest.
constexpr std::size_t every_prefix_limit = under_address_sanitizer ? 16 * 1024 : 256 * 1024;
constexpr std::size_t window = under_address_sanitizer ? 4 * 1024 : 64 * 1024;
constexpr std::size_t middle_stride = under_address_sanitizer ? 251 : 997;
// Single-byte corruptions per file.
constexpr int corruptions_per_file = under_address_sanitizer ? 300 : 3000;

struct sweep_counts {
    std::uint64_t prefixes = 0;
    std::uint64_t corruptions = 0;
    std::uint64_t errors = 0;
    std::uint64_t matches = 0;
};

std::vector<std::uint8_t> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool same(const found_subtitle& a, const found_subtitle& b) {
    return a.text == b.text && a.timestamp == b.timestamp && a.span.position == b.span.position &&
           a.span.length == b.span.length;
}

// Every match of a truncated file but its last (whose frame may be cut) is one of the whole
// file's matches, in the same order.
bool invents_nothing(const search_outcome& prefix, const search_outcome& whole) {
    std::size_t next = 0;
    for (std::size_t i = 0; i + 1 < prefix.matches.size(); ++i) {
        while (next < whole.matches.size() && !same(whole.matches[next], prefix.matches[i])) ++next;
        if (next == whole.matches.size()) return false;
        ++next;
    }
    return true;
}

std::vector<std::size_t> prefix_lengths(std::size_t size) {
    std::vector<std::size_t> lengths;
    if (size <= every_prefix_limit) {
        for (std::size_t n = 0; n <= size; ++n) lengths.push_back(n);
        return lengths;
    }
    for (std::size_t n = 0; n < window; ++n) lengths.push_back(n);
    for (std::size_t n = window; n < size - window; n += middle_stride) lengths.push_back(n);
    for (std::size_t n = size - window; n <= size; ++n) lengths.push_back(n);
    return lengths;
}

void sweep_file(const fs::path& path, const cuesift::matcher& every_text, sweep_counts& counts) {
    SCOPED_TRACE(path.filename().string());
    const std::vector<std::uint8_t> original = read_file(path);
    const std::size_t size = original.size();
    // An exact-size heap copy, so that a read past the end of the whole file is caught as well.
    const auto bytes = std::make_unique<std::uint8_t[]>(size + 1);
    std::copy(original.begin(), original.end(), bytes.get());
    const search_outcome whole = search_bytes({bytes.get(), size}, every_text);

    // Prefixes in increasing length: each step makes only the next byte readable.
    const std::vector<std::size_t> lengths = prefix_lengths(size);
    forbid(bytes.get(), size + 1);
    std::size_t readable = 0;
    for (const std::size_t length : lengths) {
        allow(bytes.get() + readable, length - readable);
        readable = length;
        const search_outcome prefix = search_bytes({bytes.get(), length}, every_text);
        ++counts.prefixes;
        counts.errors += prefix.error.has_value();
        counts.matches += prefix.matches.size();
        if (!invents_nothing(prefix, whole)) {
            ADD_FAILURE() << "the first " << length << " bytes give a match the whole file lacks";
            break;
        }
    }
    allow(bytes.get(), size);  // the byte after the file stays unreadable

    // Single-byte corruptions, biased towards the headers at the front, from a fixed seed.
    std::mt19937_64 random(size);
    const std::size_t front = std::min<std::size_t>(size, 4096);
    for (int i = 0; size > 0 && i < corruptions_per_file; ++i) {
        const std::size_t at = (i % 2 == 0) ? random() % front : random() % size;
        const auto value = static_cast<std::uint8_t>(random());
        bytes[at] = value;
        const search_outcome corrupted = search_bytes({bytes.get(), size}, every_text);
        bytes[at] = original[at];
        ++counts.corruptions;
        counts.errors += corrupted.error.has_value();
        counts.matches += corrupted.matches.size();
    }
    allow(bytes.get() + size, 1);
}

struct corpus {
    const char* name;
    const char* directory;
};

class truncation_and_corruption : public ::testing::TestWithParam<corpus> {};

TEST_P(truncation_and_corruption, every_search_ends_normally) {
    const corpus& files = GetParam();
    ASSERT_TRUE(fs::is_directory(files.directory)) << files.directory << " is absent";
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(files.directory)) {
        const auto extension = entry.path().extension();
        if (entry.is_regular_file() && (extension == ".mkv" || extension == ".webm")) {
            paths.push_back(entry.path());
        }
    }
    std::sort(paths.begin(), paths.end());
    ASSERT_FALSE(paths.empty());

    // The empty literal matches every text, so every subtitle frame also asks for its timestamp.
    const cuesift::plain_matcher every_text("", {});
    sweep_counts counts;
    for (const fs::path& path : paths) {
        // A broken promise is not a std::exception: it leaves search_bytes and fails the test.
        ASSERT_NO_THROW(sweep_file(path, every_text, counts)) << path;
    }
    std::cout << "[ sweep    ] " << files.name << ": " << paths.size() << " files, "
              << counts.prefixes << " prefixes, " << counts.corruptions << " corruptions, "
              << counts.errors << " reported errors, " << counts.matches << " matches\n";
}

INSTANTIATE_TEST_SUITE_P(
    real_files, truncation_and_corruption,
    ::testing::Values(corpus{"test_data", CUESIFT_TEST_DATA}, corpus{"samples", CUESIFT_SAMPLES},
                      corpus{"wild", CUESIFT_WILD}),
    [](const ::testing::TestParamInfo<corpus>& info) { return std::string(info.param.name); });

// A generated file and where each of its pieces lies, as offsets in the file.
struct laid_out_file {
    struct placed_frame {
        std::string text;
        std::chrono::nanoseconds time;
        std::size_t cluster;
        std::size_t end;  // one past the payload's last byte
    };
    struct byte_range {
        std::size_t from, to;
    };

    ebml_writer::bytes data;
    std::vector<placed_frame> frames;
    std::vector<std::size_t> cluster_starts;  // then the end of the last Cluster
    // The id and size fields of every Cluster's children, and of every Cluster.
    std::vector<byte_range> child_header_fields;
    std::vector<byte_range> cluster_header_fields;
    // Bytes whose damage may end the search by design: each Cluster's header and Timestamp
    // (without a Timestamp, the first match to be printed has no time) and each block's header up
    // to its payload (a changed track number names an unknown track).
    std::vector<byte_range> fatal_ranges;

    // The Cluster holding the byte at `position`, which lies among the Clusters.
    std::size_t cluster_at(std::size_t position) const {
        return static_cast<std::size_t>(
            std::upper_bound(cluster_starts.begin(), cluster_starts.end(), position) -
            cluster_starts.begin() - 1);
    }
    static bool in(const std::vector<byte_range>& ranges, std::size_t position) {
        return std::any_of(ranges.begin(), ranges.end(), [&](const byte_range& r) {
            return position >= r.from && position < r.to;
        });
    }
};

std::string cue_text(int cluster, int block) {
    std::string text = "cue 00.0";
    text[4] = static_cast<char>('0' + cluster / 10);
    text[5] = static_cast<char>('0' + cluster % 10);
    text[7] = static_cast<char>('0' + block);
    return text;
}

// Sixty Clusters holding a Timestamp and four blocks each: subtitles as SimpleBlocks and in a
// BlockGroup, and an audio block whose bytes look like element headers. Of known sizes, as
// mkvmerge writes them, or of unknown sizes in a Segment of unknown size, as live recordings are.
laid_out_file many_small_clusters(bool unknown_sizes) {
    using namespace ebml_writer;
    using namespace matroska;
    using namespace matroska_builder;
    constexpr int cluster_count = 60;
    const bytes audio_payload = raw({0xA3, 0x1F, 0x43, 0xB6, 0x75, 0x00, 0xFF});
    const std::size_t duration_size = uint_element(block_duration_id, 100).size();

    laid_out_file file;
    // Offsets in the Segment's data until the Segment's header is known.
    bytes segment_data =
        cat(segment_info(1'000'000),
            element_of(tracks_id, track_entry(1, "S_TEXT/UTF8"), track_entry(2, "A_OPUS", 2)));
    for (int c = 0; c < cluster_count; ++c) {
        const bytes timestamp = uint_element(timestamp_id, 1000 * static_cast<std::uint64_t>(c));
        bytes children = timestamp;
        // Each child's start, the end of its id and size fields, and where its payload starts.
        struct child_layout {
            std::size_t start, fields_end, payload;
        };
        std::vector<child_layout> layout{{0, 2, timestamp.size()}};
        for (int b = 0; b < 4; ++b) {
            const auto timecode = static_cast<std::int16_t>(100 * b);
            const bool audio = b == 2;
            const bytes payload = audio ? audio_payload : text(cue_text(c, b));
            const bytes block = b == 1 ? block_group(1, timecode, 0x80, payload)
                                       : simple_block(audio ? 2 : 1, timecode, 0x80, payload);
            const std::size_t after_payload = b == 1 ? duration_size : 0;
            layout.push_back({children.size(), children.size() + 2,
                              children.size() + block.size() - payload.size() - after_payload});
            append_all(children, block);
            if (!audio) {
                file.frames.push_back({cue_text(c, b),
                                       std::chrono::milliseconds(1000 * c + timecode),
                                       static_cast<std::size_t>(c), 0});
            }
        }
        const bytes whole = unknown_sizes ? element_unknown(cluster_id, 8, children)
                                          : element_of(cluster_id, children);
        const std::size_t data_start = segment_data.size() + whole.size() - children.size();
        file.cluster_starts.push_back(segment_data.size());
        file.cluster_header_fields.push_back({segment_data.size(), data_start});
        file.fatal_ranges.push_back({segment_data.size(), data_start});
        for (const child_layout& child : layout) {
            file.child_header_fields.push_back(
                {data_start + child.start, data_start + child.fields_end});
            file.fatal_ranges.push_back({data_start + child.start, data_start + child.payload});
        }
        append_all(segment_data, whole);
    }
    file.cluster_starts.push_back(segment_data.size());
    file.data = cat(matroska_header(), unknown_sizes ? element_unknown(segment_id, 8, segment_data)
                                                     : element_of(segment_id, segment_data));
    const std::size_t base = file.data.size() - segment_data.size();
    for (std::size_t& start : file.cluster_starts) start += base;
    for (auto& range : file.child_header_fields) range = {base + range.from, base + range.to};
    for (auto& range : file.cluster_header_fields) range = {base + range.from, base + range.to};
    for (auto& range : file.fatal_ranges) range = {base + range.from, base + range.to};
    for (auto& f : file.frames) {  // each text stands once in the file
        const auto at =
            std::search(file.data.begin(), file.data.end(), f.text.begin(), f.text.end());
        f.end = static_cast<std::size_t>(at - file.data.begin()) + f.text.size();
    }
    return file;
}

// The texts of the frames `wanted` picks that are not among the matches with their own time.
template <class Wanted>
std::string missing_frames(const laid_out_file& file, const search_outcome& outcome,
                           Wanted wanted) {
    std::set<std::pair<std::string, std::chrono::nanoseconds>> found;
    for (const found_subtitle& match : outcome.matches) found.emplace(match.text, match.timestamp);
    std::string missing;
    for (const auto& f : file.frames) {
        if (wanted(f) && found.count({f.text, f.time}) == 0)
            missing += (missing.empty() ? "" : ", ") + f.text;
    }
    return missing;
}

// Whether the header at `at` now reads as one a Cluster may hold.
bool reads_as_cluster_child(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    using namespace matroska;
    constexpr element_id cluster_children[] = {timestamp_id,       silent_tracks_id, position_id,
                                               prev_size_id,       simple_block_id,  block_group_id,
                                               encrypted_block_id, void_id,          crc_32_id};
    const auto header = read_element_header({bytes.data() + at, bytes.size() - at});
    return header && std::find(std::begin(cluster_children), std::end(cluster_children),
                               header->id) != std::end(cluster_children);
}

class generated_file_sweep : public ::testing::TestWithParam<bool> {};

TEST_P(generated_file_sweep, every_prefix_gives_every_frame_that_ends_before_the_cut) {
    const laid_out_file file = many_small_clusters(GetParam());
    const cuesift::plain_matcher every_text("", {});
    // An exact-size copy, so that a read past the cut is caught under AddressSanitizer.
    const auto bytes = std::make_unique<std::uint8_t[]>(file.data.size());
    std::copy(file.data.begin(), file.data.end(), bytes.get());
    forbid(bytes.get(), file.data.size());
    int failures = 0;
    for (std::size_t length = 0; length <= file.data.size() && failures < 10; ++length) {
        if (length > 0) allow(bytes.get() + length - 1, 1);
        const search_outcome prefix = search_bytes({bytes.get(), length}, every_text);
        const std::string missing =
            missing_frames(file, prefix, [&](const auto& f) { return f.end <= length; });
        if (!missing.empty()) {
            ++failures;
            ADD_FAILURE() << "the first " << length << " bytes lose " << missing
                          << "; error: " << prefix.error.value_or("none");
        }
    }
    allow(bytes.get(), file.data.size());
}

// In a Cluster of unknown size nothing bounds a child but the Segment: when a changed byte in the
// id or size of a child (or of the next Cluster, whose header then reads as a child) makes one
// reach further, the walk reads on from where it now ends, inside whatever follows, and the
// Clusters it passed over (their bytes could be a block's data) may be lost. Any other byte, and
// every byte of a file of known sizes, loses no frame of another Cluster.
TEST_P(generated_file_sweep, a_changed_byte_loses_no_frame_of_another_cluster) {
    const bool unknown_sizes = GetParam();
    const laid_out_file file = many_small_clusters(unknown_sizes);
    const cuesift::plain_matcher every_text("", {});
    std::vector<std::uint8_t> bytes(file.data.begin(), file.data.end());
    int failures = 0;
    // Every byte of every Cluster, set to a few values each: no marker bit (an unreadable size),
    // every bit (an unknown size), a two-byte size, and two from a fixed seed.
    std::mt19937 random(7);
    for (std::size_t at = file.cluster_starts.front();
         at < file.cluster_starts.back() && failures < 10; ++at) {
        const std::size_t damaged = file.cluster_at(at);
        for (const std::uint8_t value :
             {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t{0x40},
              static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random())}) {
            if (value == file.data[at]) continue;
            bytes[at] = value;
            const search_outcome corrupted = search_bytes({bytes.data(), bytes.size()}, every_text);
            const bool unbounded =
                unknown_sizes && (laid_out_file::in(file.child_header_fields, at) ||
                                  (laid_out_file::in(file.cluster_header_fields, at) &&
                                   reads_as_cluster_child(bytes, file.cluster_starts[damaged])));
            bytes[at] = file.data[at];
            // An error that ends the search by design must come from the damaged Cluster.
            const bool ended_by_design =
                corrupted.error && laid_out_file::in(file.fatal_ranges, at);
            const std::string missing = missing_frames(file, corrupted, [&](const auto& f) {
                return f.cluster < damaged ||
                       (f.cluster > damaged && !ended_by_design && !unbounded);
            });
            if (!missing.empty() || (corrupted.error && !ended_by_design)) {
                ++failures;
                ADD_FAILURE() << "byte " << at << " (Cluster " << damaged << ") set to "
                              << int(value) << " loses " << missing
                              << "; error: " << corrupted.error.value_or("none");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(clusters, generated_file_sweep, ::testing::Values(false, true),
                         [](const auto& info) {
                             return std::string(info.param ? "of_unknown_size" : "of_known_size");
                         });

}  // namespace
