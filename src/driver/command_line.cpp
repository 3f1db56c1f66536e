#include "driver/command_line.hpp"

#include <CLI/CLI.hpp>

#include <iostream>

#include "driver/include_filter.hpp"

namespace cuesift {
namespace {

constexpr const char* program_name = "cuesift";
constexpr const char* program_version = "1.0.5";
constexpr const char* program_description =
    "Searches for instances of pattern inside the text subtitles of selected Matroska (.mkv or "
    ".webm) files. Only supports SSA/ASS, SRT or WebVTT subtitles.";

}  // namespace

// CLI11's application with access to the words it did not take. Parsing runs as a prefix command:
// the first positional word after the pattern and every word after it are left over untouched,
// which is how `files` takes its words, options included.
class command_line_parser : public CLI::App {
public:
    command_line_parser() : CLI::App(program_description, program_name) {
        prefix_command();
        // `files` is listed in the help but never filled by the parser: a validator that refuses
        // every word leaves the first file operand over, which ends the prefix command.
        validate_positionals();
        // Options are written with dashes on every system: on Windows CLI11 would otherwise take
        // a word such as /videos/a.mkv for an option written /name.
        allow_windows_style_options(false);
    }

    std::vector<std::string> files_declared;  // stays empty (see above)
    std::string include_value;                // what --include holds, given or the default

    // The words left over: options this program does not know, written before the first file
    // operand, are rejected; the first positional word and every word after it are the files.
    std::optional<std::vector<std::string>> file_operands() const {
        std::vector<std::string> unknown;
        std::optional<std::vector<std::string>> files;
        for (const auto& [kind, word] : missing_) {
            if (files) {
                files->push_back(word);
            } else if (kind == CLI::detail::Classifier::NONE) {
                files.emplace({word});
            } else if (kind != CLI::detail::Classifier::POSITIONAL_MARK) {
                unknown.push_back(word);
            }
        }
        if (!unknown.empty()) throw CLI::ExtrasError(get_name(), unknown);
        return files;
    }
};

command_line::command_line() : parser_(std::make_unique<command_line_parser>()) {
    CLI::App& app = *parser_;
    app.get_formatter()->column_width(38);  // room for "--include TEXT=*.mkv|*.mks|*.webm"
    app.set_help_flag("-h,--help", "shows help message and exits");
    app.set_version_flag("-v,--version", program_version, "prints version information and exits");

    app.add_option("pattern", options_.pattern, "The pattern to search for.")->required();
    app.add_option("files", parser_->files_declared, "The Matroska (.mkv) file(s) to search inside.")
        ->check(CLI::Validator([](const std::string&) { return std::string("file operand"); }, ""));
    app.add_flag("-e,--regexp", options_.regexp,
                 "The pattern will now be considered to be a Regular Expression.");
    app.add_flag("-i,--ignore-case", options_.ignore_case,
                 "Ignore case distinctions, so that characters that differ only in case match each "
                 "other.");
    app.add_flag("--invert-match", options_.invert_match,
                 "Invert the sense of matching, to select non-matching lines.");
    app.add_flag("-c,--count", options_.count,
                 "Suppress normal output; instead print a count of matching lines for each input "
                 "file.");
    app.add_flag("-r,--recursive", options_.recursive,
                 "For each directory operand, read and process all files in that directory, "
                 "recursively. Note that if no file operand is given, cuesift searches the working "
                 "directory.");
    app.add_option("--include", parser_->include_value,
                   "In recursive mode, specifies filenames that will be included. You may use * as "
                   "a wildcard and | to separate multiple options.")
        ->default_val(std::string(default_include));
    app.add_flag("--no-index", options_.no_index,
                 "Read every block of each file, not only the subtitle blocks its index (Cues) "
                 "points to.");
}

command_line::~command_line() = default;

std::variant<command_line_options, int> command_line::parse(int argc, const char* const* argv) {
    try {
        parser_->parse(argc, argv);
        options_.files = parser_->file_operands();
        // The default is matched in either letter case, a value the user gave as written.
        if (parser_->count("--include") > 0) options_.include = parser_->include_value;
        return options_;
    } catch (const CLI::CallForHelp&) {
        std::cout << help() << std::flush;
        return 0;
    } catch (const CLI::CallForVersion& version) {
        std::cout << version.what() << '\n' << std::flush;
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n' << help() << std::flush;
        return 1;
    }
}

std::string command_line::help() const { return parser_->help(); }

}  // namespace cuesift
