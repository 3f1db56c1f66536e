// A build without Tesseract (the Windows build) refuses --ocr before it touches a file.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_program.hpp"

namespace cuesift {
namespace {

namespace fs = std::filesystem;

TEST(ocr_unavailable, ocr_ends_with_a_clear_message_and_status_2) {
    const fs::path file = fs::path(CUESIFT_TEST_DATA) / "image" / "pgs_dialogue.mkv";
    // A search, and a listing (which has no pattern).
    for (const char* form : {"hello", "--list-tracks"}) {
        const testing::program_result run =
            testing::run_program(CUESIFT_BINARY, {"--ocr", form, file.string()});
        EXPECT_EQ(run.exit_status, 2) << form;
        EXPECT_EQ(run.standard_output, "") << form;
        EXPECT_EQ(run.standard_error, "cuesift: OCR is not available in this build\n") << form;
    }
}

}  // namespace
}  // namespace cuesift
