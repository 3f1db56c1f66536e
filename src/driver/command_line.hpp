#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "output/color_choice.hpp"

namespace cuesift {

// The run's configuration as the user wrote it on the command line.
struct command_line_options {
    std::string pattern;
    std::optional<std::vector<std::string>> files;  // absent when no word followed the pattern
    bool regexp = false;
    bool ignore_case = false;
    bool invert_match = false;
    bool word_regexp = false;
    bool unicode = false;
    bool count = false;
    bool recursive = false;
    std::optional<std::string> include;  // absent when not given: the default filter applies
    std::vector<std::string> excludes;    // --exclude, each time it is given
    bool all_formats = false;
    std::string subtitle_encoding;  // --sub-encoding; empty when not given
    bool no_index = false;
    bool ocr = false;  // image subtitles read as text
    bool json = false;
    bool files_with_matches = false;
    bool full_path = false;
    bool list_tracks = false;  // every word is then a file: there is no pattern
    std::vector<std::uint64_t> tracks;    // --track, each time it is given
    std::vector<std::string> languages;   // --language, each time it is given
    bool context = false;                 // -A, -B or -C given, even as 0
    std::size_t before_context = 0;       // -B, else -C
    std::size_t after_context = 0;        // -A, else -C
    color_mode color = color_mode::automatic;
    bool quiet = false;
    std::optional<std::uint64_t> max_count;  // matching subtitles searched for per file
};

class command_line_parser;

// The program's declared command line: name, version, description and arguments.
class command_line {
public:
    command_line();
    ~command_line();
    command_line(const command_line&) = delete;
    command_line& operator=(const command_line&) = delete;

    // Either the options of a run, or the exit status of a run that ends while parsing: after
    // --help or --version (written on standard output, status 0) or after a rejected command line
    // (message and help text written on standard error, status 1).
    std::variant<command_line_options, int> parse(int argc, const char* const* argv);

    // The text --help prints.
    std::string help() const;

private:
    // Under --list-tracks the first word, read as the pattern, is the first file.
    void take_pattern_as_file();

    std::unique_ptr<command_line_parser> parser_;
    command_line_options options_;
};

}  // namespace cuesift
