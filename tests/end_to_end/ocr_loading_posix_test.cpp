// What an OCR build loads, end to end: Tesseract and its module only under --ocr (as the dynamic
// loader tells it, LD_DEBUG being glibc's); --ocr ending with one line and status 2 when the
// module is missing or does not load; and a cache hit starting no Tesseract engine.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ocr/text_engine.hpp"
#include "support/run_program.hpp"
#include "support/temporary_folder.hpp"
#include "support/test_paths.hpp"

namespace cuesift {
namespace {

namespace fs = std::filesystem;
using testing::program_result;
using testing::run_program;
using testing::binary;
using testing::temporary_folder;

const fs::path module_file = CUESIFT_OCR_MODULE;
const fs::path picture_file = fs::path(CUESIFT_TEST_DATA) / "image" / "pgs_dialogue.mkv";
const std::string unavailable = "cuesift: OCR is not available: ";

// An environment variable of this process, and so of the programs it runs, while in scope.
class environment_variable {
public:
    environment_variable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~environment_variable() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    environment_variable(const environment_variable&) = delete;
    environment_variable& operator=(const environment_variable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

bool mentions(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ocr_loading, tesseract_and_its_module_load_only_under_ocr) {
    const environment_variable debug("LD_DEBUG", "libs");
    const std::string module_name = module_file.filename().string();
    const std::vector<std::vector<std::string>> without_ocr = {
        {"--version"},
        {"-c", "Boston", picture_file.string()},
        {"--list-tracks", picture_file.string()},
    };
    for (const std::vector<std::string>& arguments : without_ocr) {
        const program_result run = run_program(binary, arguments);
        EXPECT_EQ(run.exit_status, 0) << arguments[0];
        EXPECT_FALSE(mentions(run.standard_error, module_name)) << arguments[0];
        EXPECT_FALSE(mentions(run.standard_error, "libtesseract")) << arguments[0];
        EXPECT_FALSE(mentions(run.standard_error, "liblept")) << arguments[0];
    }
    // The loader's account names them when they are loaded.
    const program_result run = run_program(binary, {"--ocr", "--no-cache", "-c", "Boston", picture_file.string()});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_NE(run.standard_output.find("Found 1 matches."), std::string::npos) << run.standard_output;
    EXPECT_TRUE(mentions(run.standard_error, module_name));
    EXPECT_TRUE(mentions(run.standard_error, "libtesseract"));
}

// A copy of the program in a folder of its own, with or without a module beside it.
struct lone_program {
    temporary_folder folder;
    fs::path program = folder.path() / "cuesift";
    lone_program() { fs::copy_file(binary, program); }
};

TEST(ocr_loading, a_missing_module_ends_ocr_with_one_line_and_status_2) {
    const lone_program lone;
    for (const char* form : {"Boston", "--list-tracks"}) {
        const program_result run = run_program(lone.program, {"--ocr", form, picture_file.string()});
        EXPECT_EQ(run.exit_status, 2) << form;
        EXPECT_EQ(run.standard_output, "") << form;
        EXPECT_EQ(run.standard_error,
                  unavailable + "no " + module_file.filename().string() +
                      " beside the program or in " +
                      (lone.folder.path().parent_path() / "lib" / "cuesift").string() + "\n")
            << form;
    }
    // Without --ocr the program needs no module.
    const program_result run = run_program(lone.program, {"-c", "old friend", CUESIFT_SAMPLES "/trailer.webm"});
    EXPECT_EQ(run.exit_status, 0) << run.standard_error;
    EXPECT_EQ(run.standard_output, "Found 1 matches.\n");
}

TEST(ocr_loading, a_module_that_does_not_load_ends_ocr_with_one_line_and_status_2) {
    const lone_program lone;
    const fs::path broken = lone.folder.path() / module_file.filename();
    std::ofstream(broken) << "not a shared object\n";
    const program_result run = run_program(lone.program, {"--ocr", "Boston", picture_file.string()});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.standard_output, "");
    // The loader's reason, which names the file.
    ASSERT_EQ(run.standard_error.rfind(unavailable + broken.string() + ": ", 0), 0u) << run.standard_error;
    EXPECT_EQ(run.standard_error.find('\n'), run.standard_error.size() - 1) << run.standard_error;
}

TEST(ocr_loading, a_cache_hit_starts_no_engine) {
    // English data that no engine can load, of the size and time of the real data, which is all
    // the cache's key knows of it: a run that started an engine would fail.
    const temporary_folder data;
    const fs::path real = fs::path(tesseract_data_folder()) / "eng.traineddata";
    const fs::path unloadable = data.path() / "eng.traineddata";
    {
        std::ofstream out(unloadable, std::ios::binary);
        out << std::string(fs::file_size(real), '\0');
    }
    fs::last_write_time(unloadable, fs::last_write_time(real));

    const temporary_folder cache;
    const std::vector<std::string> search = {"--ocr", "--cache-dir", cache.path().string(), "Boston",
                                             picture_file.string()};
    const program_result first = run_program(binary, search);
    ASSERT_EQ(first.exit_status, 0) << first.standard_error;
    ASSERT_NE(first.standard_output.find("Lily left for Boston on Monday."), std::string::npos);

    const environment_variable prefix("TESSDATA_PREFIX", data.path().string());
    const program_result hit = run_program(binary, search);
    EXPECT_EQ(hit.exit_status, 0) << hit.standard_error;
    EXPECT_EQ(hit.standard_output, first.standard_output);
    EXPECT_EQ(hit.standard_error, "");
    // The same data read: the engine fails.
    const program_result read = run_program(binary, {"--ocr", "--no-cache", "Boston", picture_file.string()});
    EXPECT_EQ(read.exit_status, 2);
    EXPECT_NE(read.standard_error, "");
}

}  // namespace
}  // namespace cuesift
