/*
 * Checks that the hint builds a package name from the language code, turning the underscore of
 * chi_sim into a hyphen.
 */
#include "ocr/data_install_hint.hpp"

#include <gtest/gtest.h>

namespace cuesift {
namespace {

TEST(data_install_hint_test, names_the_distribution_package) {
    EXPECT_EQ(data_install_hint("yor", "/usr/share/tesseract-ocr/5/tessdata"),
              "install tesseract-ocr-yor");
    EXPECT_EQ(data_install_hint("chi_sim", "/x"), "install tesseract-ocr-chi-sim");
}

}  // namespace
}  // namespace cuesift
