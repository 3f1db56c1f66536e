// Replays the fuzz targets' seeds and every committed regression input (fuzz/regressions/<target>/)
// through the targets' bodies, so that a fixed fault stays fixed in every build.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/targets.hpp"

namespace {

namespace fs = std::filesystem;

// The name does triple duty: it picks the directory under seeds and under regressions, and it
// becomes the test's name suffix. So it must match the directory spelling, be unique among the
// targets, and hold just letters, digits and underscores, which is what gtest accepts there.
struct fuzz_target {
    const char* name;
    void (*body)(const std::uint8_t*, std::size_t);
};

std::vector<fs::path> inputs_of(const fs::path& directory) {
    std::vector<fs::path> paths;
    // A missing directory counts as an empty one, so a target with no regressions yet needs no
    // placeholder directory.
    if (!fs::is_directory(directory)) return paths;
    for (const auto& entry : fs::directory_iterator(directory)) {
        if (entry.is_regular_file()) paths.push_back(entry.path());
    }
    // The order in which a directory is iterated is unspecified; sorting makes each run replay the
    // inputs in the same order.
    std::sort(paths.begin(), paths.end());
    return paths;
}

class replayed_inputs : public ::testing::TestWithParam<fuzz_target> {};

TEST_P(replayed_inputs, end_normally) {
    const fuzz_target& target = GetParam();
    const fs::path root = CUESIFT_FUZZ_DIR;
    std::vector<fs::path> paths = inputs_of(root / "seeds" / target.name);
    // Checked before the regressions are appended, since otherwise a regression input would hide a
    // missing or misspelt seed directory.
    ASSERT_FALSE(paths.empty()) << "no seeds for " << target.name;
    const std::vector<fs::path> regressions = inputs_of(root / "regressions" / target.name);
    paths.insert(paths.end(), regressions.begin(), regressions.end());

    for (const fs::path& path : paths) {
        std::ifstream in(path, std::ios::binary);
        // Exactly the input's size, so a read past its end is caught under AddressSanitizer.
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        // Filling a vector from stream iterators grows it step by step and may leave spare
        // capacity behind the data. This copy knows its length beforehand, so it need not
        // over-allocate.
        const std::vector<std::uint8_t> exact(bytes.begin(), bytes.end());
        // A thrown exception fails the test but the loop goes on, so one run names each input that
        // throws.
        EXPECT_NO_THROW(target.body(exact.data(), exact.size())) << path;
    }
}

INSTANTIATE_TEST_SUITE_P(
    fuzz, replayed_inputs,
    ::testing::Values(fuzz_target{"document", cuesift::fuzzing::fuzz_document},
                      fuzz_target{"file_search", cuesift::fuzzing::fuzz_file_search},
                      fuzz_target{"index_against_walk", cuesift::fuzzing::fuzz_index_against_walk},
                      fuzz_target{"extractors", cuesift::fuzzing::fuzz_extractors},
                      fuzz_target{"patterns", cuesift::fuzzing::fuzz_patterns},
                      fuzz_target{"ass_overrides", cuesift::fuzzing::fuzz_ass_overrides},
                      fuzz_target{"srt", cuesift::fuzzing::fuzz_srt},
                      fuzz_target{"ass", cuesift::fuzzing::fuzz_ass},
                      fuzz_target{"webvtt", cuesift::fuzzing::fuzz_webvtt},
                      fuzz_target{"mp4", cuesift::fuzzing::fuzz_mp4},
                      fuzz_target{"pgs", cuesift::fuzzing::fuzz_pgs},
                      fuzz_target{"vobsub", cuesift::fuzzing::fuzz_vobsub}),
    [](const ::testing::TestParamInfo<fuzz_target>& info) { return std::string(info.param.name); });

}  // namespace
