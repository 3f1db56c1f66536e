// Truncation and corruption sweep: every prefix of every real file, and thousands of single-byte
// corruptions of each, are searched in-process; each search must end normally, with matches
// and/or a reported error, and a truncated file may not invent matches the whole file lacks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fuzz/targets.hpp"
#include "search/plain_matcher.hpp"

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
constexpr std::size_t every_prefix_limit = 256 * 1024;
constexpr std::size_t window = 64 * 1024;
constexpr std::size_t middle_stride = 997;
// Single-byte corruptions per file; fewer under AddressSanitizer, where each search is slower.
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
    bool optional;  // the shared folder of files from other muxers may be absent
};

class truncation_and_corruption : public ::testing::TestWithParam<corpus> {};

TEST_P(truncation_and_corruption, every_search_ends_normally) {
    const corpus& files = GetParam();
    if (!fs::is_directory(files.directory)) {
        if (files.optional) GTEST_SKIP() << files.directory << " is absent";
        FAIL() << files.directory << " is absent";
    }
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
    const cuesift::plain_matcher every_text("", false);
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
    ::testing::Values(corpus{"test_data", CUESIFT_TEST_DATA, false},
                      corpus{"samples", CUESIFT_SAMPLES, false},
                      corpus{"wild", CUESIFT_WILD, true}),
    [](const ::testing::TestParamInfo<corpus>& info) { return std::string(info.param.name); });

}  // namespace
