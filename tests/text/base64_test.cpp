#include "text/base64.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace cuesift {
namespace {

using namespace std::string_view_literals;

TEST(base64, encodes_with_the_standard_alphabet_and_padding) {
    struct {
        std::string_view bytes;
        const char* encoded;
    } const cases[] = {
        // RFC 4648's test vectors.
        {""sv, ""},
        {"f"sv, "Zg=="},
        {"fo"sv, "Zm8="},
        {"foo"sv, "Zm9v"},
        {"foob"sv, "Zm9vYg=="},
        {"fooba"sv, "Zm9vYmE="},
        {"foobar"sv, "Zm9vYmFy"},
        // High bytes, and the two last letters of the alphabet.
        {"\xff\xfe\xfd"sv, "//79"},
        {"\xfb\xef\xbe"sv, "++++"},
        {"caf\xe9"sv, "Y2Fm6Q=="},
        {"\0\0"sv, "AAA="},
    };
    for (const auto& c : cases) EXPECT_EQ(base64(c.bytes), c.encoded) << c.encoded;
}

}  // namespace
}  // namespace cuesift
