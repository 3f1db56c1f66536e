#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "text/regex.hpp"

namespace cuesift {

// The --include value when the user gives none. Unlike a given value, it is matched without
// regard to ASCII letter case, since libraries hold EP01.MKV as often as ep01.mkv.
inline constexpr std::string_view default_include = "*.mkv|*.mks|*.webm";
// The same for --all-formats: every kind of file cuesift reads, Matroska, subtitle files and MP4.
inline constexpr std::string_view all_formats_include =
    "*.mkv|*.mks|*.webm|*.srt|*.ass|*.ssa|*.vtt|*.sup|*.mp4|*.m4v|*.mov";

// The compiled --include value: one whole-name pattern per `|`-separated alternative. Empty
// (no alternatives) includes nothing.
struct include_filter {
    std::vector<regex> alternatives;
    // Each alternative as written, for when the engine gives up on a name (many stars).
    std::vector<std::string> wildcards;
    bool ignore_case = false;  // ASCII letters only; true for the default value alone
};

// The regular-expression source of one alternative: `*` is any run of bytes, letters and digits
// stand for themselves, and every other byte is escaped so that it matches only itself.
std::string translate_include_alternative(std::string_view alternative);

// The filter of a value the user gave, matched case-sensitively. Never fails: every translated
// alternative is a valid pattern.
include_filter make_include_filter(std::string value);

// The filter of default_include, or of all_formats_include, matched without regard to ASCII
// letter case.
include_filter make_default_include_filter(bool all_formats);

// Whole-name wildcard matching without the engine, in time proportional to the product of the
// lengths: `*` is any run of bytes, every other byte stands for itself (ASCII letters for either
// case when ignore_case is true).
bool wildcard_matches(std::string_view wildcard, std::string_view name, bool ignore_case);

// Whether the entry's file name (its final path component) fully matches an alternative.
bool include_filter_matches(const include_filter& filter, const std::filesystem::path& entry);

}  // namespace cuesift
