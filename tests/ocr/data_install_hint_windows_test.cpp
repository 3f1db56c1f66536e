#include "ocr/data_install_hint.hpp"

#include <gtest/gtest.h>

namespace cuesift {
namespace {

TEST(data_install_hint_test, names_the_file_and_the_folder_it_goes_in) {
    EXPECT_EQ(data_install_hint("yor", std::filesystem::path(L"C:\\Programme\\cuesift\\tessdata")),
              "put yor.traineddata in C:\\Programme\\cuesift\\tessdata");
    // The folder's name as UTF-8, as every message shows paths.
    EXPECT_EQ(data_install_hint("fra", std::filesystem::path(L"D:\\\u00e9t\u00e9\\tessdata")),
              "put fra.traineddata in D:\\\xc3\xa9t\xc3\xa9\\tessdata");
}

}  // namespace
}  // namespace cuesift
