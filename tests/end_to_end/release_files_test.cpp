#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/platform.hpp"
#include "support/run_program.hpp"

// The files a release installs beside the program: the manual page and the shell completions.
// Their option lists are written by hand, so they are checked against what --help lists: an
// option added to the program and forgotten in one of them fails here.

namespace cuesift {
namespace {

using testing::run_program;

const std::filesystem::path source_dir = CUESIFT_SOURCE_DIR;

// One option as --help lists it: its names, and its values when they are a closed set.
struct help_option {
    std::vector<std::string> names;
    std::vector<std::string> values;
};

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
    return parts;
}

// Every `from` in `text` written as `to`.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Each line of the Options section that starts with a dash names an option ("-A,--after-context
// NUM", "--color WHEN:{auto,always,never}=auto"); the lines of its description start with spaces.
const std::vector<help_option>& options_in_help() {
    static const std::vector<help_option> options = [] {
        const std::string help = run_program(CUESIFT_BINARY, {"--help"}).standard_output;
        std::vector<help_option> found;
        const std::size_t section = help.find("\nOptions:\n");
        if (section == std::string::npos) return found;
        std::istringstream lines(help.substr(section));
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("  -", 0) != 0) continue;
            const std::size_t names_end = std::min(line.find(' ', 2), line.size());
            help_option option{split(line.substr(2, names_end - 2), ','), {}};
            const std::size_t open = line.find('{', names_end);
            const std::size_t close = line.find('}', open);
            if (open != std::string::npos && close != std::string::npos) {
                option.values = split(line.substr(open + 1, close - open - 1), ',');
            }
            found.push_back(option);
        }
        return found;
    }();
    return options;
}

std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether `word` stands in `text` on its own: not inside a longer option name or word.
bool has_word(const std::string& text, const std::string& word) {
    const auto is_name_character = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    };
    for (std::size_t at = text.find(word); at != std::string::npos;
         at = text.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at == 0 || !is_name_character(text[at - 1])) &&
            (end == text.size() || !is_name_character(text[end]))) {
            return true;
        }
    }
    return false;
}

TEST(release_files, help_lists_options_to_check) {
    // The checks below are only as good as this list: it holds the options with their forms.
    const auto& options = options_in_help();
    ASSERT_GE(options.size(), 20u);
    EXPECT_EQ(options.front().names, (std::vector<std::string>{"-h", "--help"}));
    const auto color = std::find_if(options.begin(), options.end(), [](const help_option& o) {
        return o.names == std::vector<std::string>{"--color"};
    });
    ASSERT_NE(color, options.end());
    EXPECT_EQ(color->values, (std::vector<std::string>{"auto", "always", "never"}));
}

TEST(release_files, man_page_has_its_sections_and_an_entry_for_every_option) {
    const std::string page = file_text(source_dir / "doc" / "cuesift.1");
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "OUTPUT FORMS",
                                "EXIT STATUS", "ENVIRONMENT", "FILES", "EXAMPLES"}) {
        EXPECT_NE(page.find(std::string("\n.SH ") + section + "\n"), std::string::npos)
            << "doc/cuesift.1 has no section " << section;
    }
    EXPECT_NE(page.find("\n.B NO_COLOR\n"), std::string::npos) << "NO_COLOR is not described";
    // An option's entry names it in bold, dashes escaped: \fB\-\-track\fR.
    const auto roff = [](const std::string& name) {
        return "\\fB" + replaced(name, "-", "\\-") + "\\fR";
    };
    for (const help_option& option : options_in_help()) {
        for (const std::string& name : option.names) {
            EXPECT_NE(page.find(roff(name)), std::string::npos)
                << "doc/cuesift.1 describes no option " << name << " (write it as " << roff(name)
                << " in its .TP line under OPTIONS)";
        }
        for (const std::string& value : option.values) {
            EXPECT_NE(page.find("\\fB" + value + "\\fR"), std::string::npos)
                << "doc/cuesift.1 names no value " << value << " of " << option.names.back();
        }
    }
}

// How one shell's completion writes an option's names.
struct completion_file {
    const char* file;
    const char* long_form;   // {} stands for the name without its dashes
    const char* short_form;  // {} stands for the letter
};

std::ostream& operator<<(std::ostream& out, const completion_file& shell) {
    return out << shell.file;
}

class completion_files : public ::testing::TestWithParam<completion_file> {};

TEST_P(completion_files, offer_every_option_and_every_closed_value) {
    const completion_file& shell = GetParam();
    const std::string text = file_text(source_dir / "completions" / shell.file);
    ASSERT_FALSE(text.empty()) << shell.file;
    const auto spelt = [](const char* form, const std::string& name) {
        return replaced(form, "{}", name.substr(name.find_first_not_of('-')));
    };
    for (const help_option& option : options_in_help()) {
        for (const std::string& name : option.names) {
            const bool long_name = name.rfind("--", 0) == 0;
            const std::string written = spelt(long_name ? shell.long_form : shell.short_form, name);
            EXPECT_TRUE(has_word(text, written)) << shell.file << " offers no " << name;
        }
        for (const std::string& value : option.values) {
            EXPECT_TRUE(has_word(text, value))
                << shell.file << " offers no value " << value << " of " << option.names.back();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(shells, completion_files,
                         ::testing::Values(completion_file{"cuesift.bash", "--{}", "-{}"},
                                           completion_file{"cuesift.zsh", "--{}", "-{}"},
                                           completion_file{"cuesift.fish", "-l {}", "-s {}"},
                                           completion_file{"cuesift.ps1", "--{}", "-{}"}),
                         [](const auto& info) {
                             const std::string file = info.param.file;
                             return file.substr(file.find('.') + 1);
                         });

// What the bash completion offers for the words typed so far, the last one being completed.
// "--color=al" reaches a completion function as "--color" "=" "al".
struct bash_case {
    const char* name;
    std::vector<std::string> words;
    std::string offered;
};

std::ostream& operator<<(std::ostream& out, const bash_case& c) { return out << c.name; }

class bash_completion : public ::testing::TestWithParam<bash_case> {};

TEST_P(bash_completion, completes_the_word_being_typed) {
    if (testing::on_windows) GTEST_SKIP() << "bash completion is for POSIX shells";
    const bash_case& c = GetParam();
    std::string words;
    for (const std::string& word : c.words) words += " '" + word + "'";
    const std::string script =
        "source \"$1\"\n"
        "COMP_WORDS=(" + words + ")\n"
        "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
        "_cuesift\n"
        "printf '%s\\n' \"${COMPREPLY[*]}\"\n";
    const auto result = run_program(
        "/bin/bash",
        {"--norc", "-c", script, "bash", (source_dir / "completions" / "cuesift.bash").string()});
    EXPECT_EQ(result.standard_error, "");
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.standard_output, c.offered + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    typed_words, bash_completion,
    ::testing::Values(
        bash_case{"long_option", {"cuesift", "--tr"}, "--track"},
        bash_case{"options_sharing_a_start", {"cuesift", "-i", "--co"}, "--count --context --color"},
        bash_case{"after_an_option_value", {"cuesift", "--track", "3", "--js"}, "--json"},
        bash_case{"color_values", {"cuesift", "--color", "n"}, "never"},
        bash_case{"color_values_after_equals", {"cuesift", "--color", "="}, "auto always never"},
        bash_case{"color_value_after_equals", {"cuesift", "--color", "=", "al"}, "always"},
        // Words after the pattern, or after --, are files: the shell's file names, not options.
        bash_case{"after_the_pattern", {"cuesift", "hello", "--tr"}, ""},
        bash_case{"after_double_dash", {"cuesift", "--", "--tr"}, ""},
        bash_case{"value_not_an_option", {"cuesift", "--include", "--tr"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cuesift
