#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "text/regex.hpp"

namespace cuesift {

// The compiled --include value: one whole-name pattern per `|`-separated alternative. Empty
// (no alternatives) includes nothing.
struct include_filter {
    std::vector<regex> alternatives;
    // Each alternative as written, for when the engine gives up on a name (many stars).
    std::vector<std::string> wildcards;
};

// The regular-expression source of one alternative: `*` is any run of bytes, letters and digits
// stand for themselves, and every other byte is escaped so that it matches only itself.
std::string translate_include_alternative(std::string_view alternative);

// Never fails: every translated alternative is a valid pattern.
include_filter make_include_filter(std::string value);

// Whole-name wildcard matching without the engine, in time proportional to the product of the
// lengths: `*` is any run of bytes but CR and LF, every other byte stands for itself.
bool wildcard_matches(std::string_view wildcard, std::string_view name);

// Whether the entry's file name (its final path component) fully matches an alternative.
bool include_filter_matches(const include_filter& filter, const std::filesystem::path& entry);

}  // namespace cuesift
