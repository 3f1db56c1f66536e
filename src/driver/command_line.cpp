/*
 * Declares the options and positional words on a CLI11 application, then turns one argv into
 * either the options of a run or an exit status. The constructor binds many options straight to
 * fields of `options_`; values that need a decision after parsing go into fields of the derived
 * parser first. parse() lets CLI11 fill both, collects the left-over words as files, refuses
 * combinations that contradict each other and copies the decided values into `options_`. Refusals
 * by CLI11 and by the steps after it are thrown alike and end in the handlers of parse(), which
 * print and choose the status.
 */
#include "driver/command_line.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <string_view>

#include "driver/include_filter.hpp"

namespace cuesift {
namespace {

constexpr const char* program_name = "cuesift";
constexpr const char* program_version = "1.0.5";
constexpr const char* program_description =
    "Searches for instances of pattern inside the text subtitles of selected Matroska (.mkv or "
    ".webm) files. Only supports SSA/ASS, SRT or WebVTT subtitles.";

// CLI11 would read "-1" into an unsigned value as its wrap-around, a number past 64 bits as the
// largest one and "010" as octal: counts and track numbers are decimal whole numbers that fit in
// 64 bits, leading zeros allowed.
const CLI::Validator whole_number(
    [](std::string& word) {
        // CLI11 takes a non-empty result as the error message and an empty one as acceptance. The
        // test for an empty word has to stand apart: the search finds no wrong character in it,
        // and `word.size() - 1` below would wrap around. A sign or a point is refused here too, so
        // "-1", "+3" and "1.5" do not pass.
        if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos) {
            return word + " is not a whole number";
        }
        // Leading zeros are dropped but the last digit stays. "010" has its first other digit at
        // 1, which gives "10"; "000" has none, so the minimum picks index 2 and leaves "0".
        const std::string_view digits =
            std::string_view(word).substr(std::min(word.find_first_not_of('0'), word.size() - 1));
        constexpr std::string_view largest = "18446744073709551615";
        // Compared as text, so a number too large for 64 bits cannot overflow here. Length decides
        // first, because "9" sorts after the limit as text though it is smaller; between equal
        // lengths the order of the text is the order of the numbers, so a last digit of 6 in place
        // of 5 is refused.
        if (digits.size() > largest.size() || (digits.size() == largest.size() && digits > largest)) {
            return "Value " + word + " not in range [0 - " + std::string(largest) + "]";
        }
        // The conversion that follows sees the word without its zeros, so it has no octal prefix
        // to act on. This needs the validator to be attached with transform(): check() hands it a
        // copy and the change would be lost.
        word = digits;
        return std::string();
    },
    "");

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
    // -A, -B and -C as given: -C stands in for whichever of the other two is not.
    CLI::Option* after_context = nullptr;
    CLI::Option* before_context = nullptr;
    CLI::Option* context = nullptr;
    // Stays 0 without -C, so parse() can use it as the fallback for -A and -B without asking
    // whether -C was given.
    std::size_t context_lines = 0;
    std::string color;          // one of the modes' names
    std::string include_value;  // what --include holds, given or the default
    // Kept beside the value because 0 alone cannot tell `-m 0` from no -m; the option's count can.
    CLI::Option* max_count = nullptr;
    std::uint64_t max_count_value = 0;

    // The words left over: options this program does not know, written before the first file
    // operand, are rejected; the first positional word and every word after it are the files.
    std::optional<std::vector<std::string>> file_operands() const {
        std::vector<std::string> unknown;
        std::optional<std::vector<std::string>> files;
        // The words come in the order they were written, and the first positional one changes how
        // the rest are read. With `--foo a.mkv --bar` left over, `--foo` is unknown, while `a.mkv`
        // and `--bar` are both files. A bare `--` before the first file matches neither branch and
        // is dropped.
        for (const auto& [kind, word] : missing_) {
            if (files) {
                files->push_back(word);
            } else if (kind == CLI::detail::Classifier::NONE) {
                files.emplace({word});
            } else if (kind != CLI::detail::Classifier::POSITIONAL_MARK) {
                unknown.push_back(word);
            }
        }
        // A prefix command accepts left-over words, so a mistyped option would pass unnoticed
        // without this throw. It is raised after the loop so that the message names all the
        // unknown options together.
        if (!unknown.empty()) throw CLI::ExtrasError(get_name(), unknown);
        return files;
    }
};

// CLI11 keeps references to the bound fields and writes through them during parse(), so `options_`
// and the parser must stay where they are; copying is deleted for the class. Positional words are
// filled in the order of declaration, which is why `pattern` comes before `files`.
command_line::command_line() : parser_(std::make_unique<command_line_parser>()) {
    CLI::App& app = *parser_;
    app.get_formatter()->column_width(38);  // room for "--include TEXT=*.mkv|*.mks|*.webm"
    app.set_help_flag("-h,--help", "shows help message and exits");
    app.set_version_flag("-v,--version", program_version, "prints version information and exits");

    CLI::Option* const pattern =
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
    // Bound to the parser's text and not to `options_.include`, since the default shown in the
    // help would otherwise look like a value the user gave.
    app.add_option("--include", parser_->include_value,
                   "In recursive mode, specifies filenames that will be included. You may use * as "
                   "a wildcard and | to separate multiple options.")
        ->default_val(std::string(default_include));
    // An option bound to a vector would go on taking the words after its value: in `--exclude
    // '._*' hello` the pattern would be swallowed. One value for each time the option is written
    // prevents that, here as for --track and --language.
    app.add_option("--exclude", options_.excludes,
                   "In recursive mode, skip files and directories whose names match, with the "
                   "wildcards of --include; may be given again. Example: --exclude '._*' "
                   "--exclude '.Trash-*'")
        ->type_name("GLOB")
        ->allow_extra_args(false);
    // The exclusion looks --include up by name at once, so that option has to be declared before
    // this one.
    app.add_flag("--all-formats", options_.all_formats,
                 "In recursive mode, include every kind of file cuesift reads: besides Matroska, "
                 "the subtitle files *.srt|*.ass|*.ssa|*.vtt|*.sup and the MP4 files "
                 "*.mp4|*.m4v|*.mov, in any letter case; not with "
                 "--include. Example: cuesift -r --all-formats hello videos/")
        ->excludes("--include");
    app.add_option("--sub-encoding", options_.subtitle_encoding,
                   "The encoding of subtitle files that are neither UTF-8 nor marked as UTF-16, "
                   "when the detected one is wrong. Example: --sub-encoding cp1250")
        ->type_name("NAME");
    app.add_flag("--ocr", options_.ocr,
                 "Also search image subtitles (PGS, VobSub, .sup files): read their text with "
                 "Tesseract, on every core, in the track's language when its data is installed.");
    app.add_flag("--no-index", options_.no_index,
                 "Read every block of each file, not only the subtitle blocks its index (Cues) "
                 "points to.");
    app.add_flag("-w,--word-regexp", options_.word_regexp,
                 "Select only matches that are whole words: neither preceded nor followed by a "
                 "letter, digit or underscore (ASCII ones, Unicode ones with --unicode). "
                 "Example: cuesift -w cat a.mkv");
    app.add_flag("--unicode", options_.unicode,
                 "Match characters, not bytes: -i folds case beyond ASCII, . is one character, "
                 "\\w \\d \\s \\b and -w are Unicode, and text that is not valid UTF-8 is "
                 "never matched. Example: cuesift --unicode -i -e \"caf.\" a.mkv");

    app.add_flag("--json", options_.json,
                 "Print JSON Lines shaped like ripgrep's --json: begin, match, context, end, error "
                 "and summary messages. With --count only end and summary. Example: cuesift "
                 "--json hello a.mkv");
    app.add_option("--track", options_.tracks,
                   "Search only the track with this number; may be given again for more tracks. "
                   "Example: --track 3 --track 4")
        ->type_name("NUMBER")
        ->transform(whole_number)
        ->allow_extra_args(false);
    app.add_option("--language", options_.languages,
                   "Search only tracks in this language, written as in LanguageBCP47 or ISO 639-2 "
                   "(en and eng alike; pt matches pt-BR); may be given again. A track without a "
                   "language is eng. Example: --language en --language pt-BR")
        ->type_name("LANG")
        ->allow_extra_args(false);
    // The three context options are kept as pointers because parse() must know which were given:
    // `-A 0 -C 2` asks for no lines after a match, not for two.
    parser_->after_context =
        app.add_option("-A,--after-context", options_.after_context,
                       "Also print NUM subtitles of the same track after each match. Example: -A 2")
            ->type_name("NUM")
            ->transform(whole_number);
    parser_->before_context =
        app.add_option("-B,--before-context", options_.before_context,
                       "Also print NUM subtitles of the same track before each match. "
                       "Example: -B 2")
            ->type_name("NUM")
            ->transform(whole_number);
    parser_->context =
        app.add_option("-C,--context", parser_->context_lines,
                       "Also print NUM subtitles of the same track before and after each match; "
                       "context lines use - where matches use :, and -- separates groups. "
                       "Example: -C 1")
            ->type_name("NUM")
            ->transform(whole_number);
    app.add_flag("-l,--files-with-matches", options_.files_with_matches,
                 "Print only the path of each file with a match, and stop searching it at its "
                 "first match; not with --count or --json. Example: cuesift -l -r hello videos/");
    app.add_flag("--full-path", options_.full_path,
                 "Name files by their path as given or walked, not their final component. "
                 "Example: cuesift -r --full-path hello videos/");
    // A listing takes no pattern: every word is a file. Its callback runs before the parser checks
    // that required words are there.
    app.add_flag("--list-tracks", options_.list_tracks,
                 "Print each file's tracks instead of searching: number, kind, codec id, language, "
                 "name and what the search does with it, one line each, tab-separated, marking "
                 "what --track and --language choose. Every word after the options is a file; "
                 "not with --count or --files-with-matches. Example: cuesift --list-tracks a.mkv")
        ->each([pattern](const std::string&) { pattern->required(false); });
    app.add_option("--color", parser_->color,
                   "When to colour the output: auto (on a terminal, unless NO_COLOR is set), "
                   "always or never. Example: --color=always")
        ->type_name("WHEN")
        ->check(CLI::IsMember({"auto", "always", "never"}))
        ->default_val("auto");
    app.add_flag("-q,--quiet", options_.quiet,
                 "Quiet; write nothing on standard output and stop at the first match. Exit "
                 "status 0 when a subtitle matched, 1 when none did, 2 on an error without a "
                 "match. Example: if cuesift -q -r hello videos/; then ...");
    parser_->max_count =
        app.add_option("-m,--max-count", parser_->max_count_value,
                       "Stop searching a file after NUM matching subtitles. Example: -m 1")
            ->type_name("NUM")
            ->transform(whole_number);
}

// Defined here, where command_line_parser is complete: the header only declares it, and the
// unique_ptr cannot delete an incomplete type.
command_line::~command_line() = default;

std::variant<command_line_options, int> command_line::parse(int argc, const char* const* argv) {
    try {
        parser_->parse(argc, argv);
        // Needs the parse before it, which fills the left-over words, and may itself throw for
        // unknown options.
        options_.files = parser_->file_operands();
        if (options_.list_tracks) take_pattern_as_file();
        // The default is matched in either letter case, a value the user gave as written.
        if (parser_->count("--include") > 0) options_.include = parser_->include_value;
        // These pairs are refused with CLI11's own error type, so they read like the exclusions
        // declared on options. The flags' values are tested, not their presence.
        if (options_.files_with_matches && options_.count) {
            throw CLI::ExcludesError("--files-with-matches", "--count");
        }
        if (options_.files_with_matches && options_.json) {
            throw CLI::ExcludesError("--files-with-matches", "--json");
        }
        if (options_.list_tracks && options_.count) throw CLI::ExcludesError("--list-tracks", "--count");
        if (options_.list_tracks && options_.files_with_matches) {
            throw CLI::ExcludesError("--list-tracks", "--files-with-matches");
        }
        // Left absent without -m, while `-m 0` becomes a limit that is present and zero.
        if (parser_->max_count->count() > 0) options_.max_count = parser_->max_count_value;
        options_.context = parser_->after_context->count() + parser_->before_context->count() +
                               parser_->context->count() > 0;
        // The narrower option wins wherever it stands: `-C 3 -A 1` and `-A 1 -C 3` both give 1
        // after and 3 before. With none of them given, both become 0.
        if (parser_->after_context->count() == 0) options_.after_context = parser_->context_lines;
        if (parser_->before_context->count() == 0) options_.before_context = parser_->context_lines;
        // The check on --color has already refused other words, so the last arm is reached by
        // "auto" alone.
        options_.color = parser_->color == "always" ? color_mode::always
                         : parser_->color == "never" ? color_mode::never
                                                     : color_mode::automatic;
        return options_;
    } catch (const CLI::CallForHelp&) {
        // Help and version requests arrive as exceptions too. Their types derive from
        // std::exception, so these handlers must stay ahead of the general one, which would report
        // them on standard error with status 1.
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

// For `--list-tracks a.mkv b.mkv` the parser has put `a.mkv` in the pattern and `b.mkv` in the
// files; this makes the files `a.mkv`, `b.mkv`. With a single word the list does not exist yet and
// is made first. With no word at all, nothing changes.
void command_line::take_pattern_as_file() {
    if (parser_->count("pattern") == 0) return;
    if (!options_.files) options_.files.emplace();
    // Inserted at the front to keep the order in which the words were written. The pattern is
    // cleared afterwards because a moved-from string has no specified content.
    options_.files->insert(options_.files->begin(), std::move(options_.pattern));
    options_.pattern.clear();
}

}  // namespace cuesift
