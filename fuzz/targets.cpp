#include "fuzz/targets.hpp"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "driver/include_filter.hpp"
#include "driver/search_file.hpp"
#include "extract/subtitle_text_extractor.hpp"
#include "matching/escape_literal.hpp"
#include "matching/plain_matcher.hpp"
#include "matching/regex.hpp"
#include "matching/regex_matcher.hpp"
#include "matroska/document.hpp"
#include "matroska/frame.hpp"

namespace cuesift::fuzzing {
namespace {

void require(bool holds, const char* promise) {
    if (!holds) throw broken_promise{promise};
}

bool inside(matroska::byte_span part, matroska::byte_span whole) {
    if (part.empty()) return true;
    return part.data() >= whole.data() && part.size() <= whole.size() &&
           part.data() - whole.data() <= static_cast<std::ptrdiff_t>(whole.size() - part.size());
}

std::string_view chars(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_bytes(std::string_view a, std::string_view b, bool ignore_case) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ignore_case ? fold(a[i]) != fold(b[i]) : a[i] != b[i]) return false;
    }
    return true;
}

bool is_whitespace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

const matcher& document_matcher(bool regular) {
    // One letter that is common in text, and an expression that exercises anchors and `.`.
    static const plain_matcher plain("e", true);
    static const regex_matcher expression("o.*e|^$", false);
    return regular ? static_cast<const matcher&>(expression) : plain;
}

// An extractor's text; nothing when the engine gave up at one of its limits, the one failure that
// a file's payload may cause. Any other failure of an extractor is a fault of the program.
std::optional<std::string> extract_within_limits(const subtitle_text_extractor& extractor,
                                                 matroska::byte_span payload) {
    try {
        return extractor.extract(payload);
    } catch (const regex_limit_error&) {
        return std::nullopt;
    } catch (const std::exception&) {
        throw broken_promise{"an extractor failed short of the engine's limits"};
    }
}

// A plain file name: one that names itself inside a directory.
bool is_plain_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/*|") == std::string_view::npos;
}

void check_literal(std::string_view pattern, std::string_view text, bool ignore_case) {
    try {
        const plain_matcher literal(pattern, ignore_case);
        const match_result itself = literal.match(std::string(pattern));
        require(itself && itself->position == 0 && itself->length == pattern.size(),
                "a literal pattern matches itself whole");
        std::string haystack = std::string(text) + std::string(pattern);
        const match_result found = literal.match(haystack);
        require(found.has_value(), "a literal pattern is found at the end of a text");
        require(found->position <= text.size() && found->length == pattern.size() &&
                    equal_bytes(std::string_view(haystack).substr(found->position, found->length),
                                pattern, ignore_case),
                "a literal match covers exactly the pattern's bytes");
    } catch (const std::exception&) {
        throw broken_promise{"a literal pattern failed to compile or match"};
    }
}

void check_expression(std::string_view pattern, std::string_view text, bool ignore_case) {
    std::optional<regex_matcher> expression;
    try {
        expression.emplace(pattern, ignore_case);
    } catch (const std::exception&) {
        return;  // an invalid expression: reported before any file is searched
    }
    try {
        if (const match_result found = expression->match(std::string(text))) {
            require(found->position <= text.size() && found->length <= text.size() - found->position,
                    "a match lies inside its text");
        }
    } catch (const std::exception&) {
        // the engine's limits: a reported per-file error
    }
}

void check_include_filter(std::string_view value, std::string_view name) {
    try {
        const include_filter filter = make_include_filter(std::string(value));
        const std::filesystem::path entry{std::string(name)};
        const bool included = include_filter_matches(filter, entry);
        if (value.find('|') == std::string_view::npos && !value.empty()) {
            require(included == wildcard_matches(value, entry.filename().string()),
                    "the engine and the plain wildcard matching agree");
        }
        if (is_plain_name(value)) {
            const std::filesystem::path directory = "dir";
            require(include_filter_matches(filter, directory / std::string(value)),
                    "a value without wildcards includes the file of exactly that name");
            require(!include_filter_matches(filter, directory / (std::string(value) + "x")),
                    "an include alternative must match the whole name");
            const bool has_line_break = value.find_first_of("\r\n") != std::string_view::npos;
            if (!has_line_break) {
                // Appended rather than `"*" + value`, which trips a false -Wrestrict in g++ 12.
                std::string with_star = "*";
                with_star.append(value);
                std::string with_prefix = "x";
                with_prefix.append(value);
                const include_filter suffix = make_include_filter(with_star);
                require(include_filter_matches(suffix, directory / with_prefix),
                        "`*` stands for any run of bytes");
            }
        }
    } catch (const std::exception&) {
        throw broken_promise{"building or testing an include filter failed"};
    }
}

}  // namespace

namespace {

// Keeps what the print action would print of each match, checking the promises on the way.
class recording_action : public action {
public:
    recording_action(matroska::byte_span file, search_outcome& outcome)
        : file_(file), outcome_(outcome) {}

    void apply(std::string text, const matroska::frame& frame, match_span span) override {
        require(inside(frame.data(), file_), "every frame lies inside the file");
        require(span.position <= text.size() && span.length <= text.size() - span.position,
                "a match lies inside its text");
        outcome_.matches.push_back({std::move(text), frame.timestamp(), span});
    }

private:
    matroska::byte_span file_;
    search_outcome& outcome_;
};

}  // namespace

search_outcome search_bytes(matroska::byte_span file, const matcher& run_matcher) {
    search_outcome outcome;
    recording_action recorder(file, outcome);
    try {
        search_document(file, run_matcher, recorder);
    } catch (const std::runtime_error& error) {
        // The per-file errors; any other exception leaves as the fault it is.
        outcome.error = error.what();
    }
    return outcome;
}

void fuzz_document(const std::uint8_t* data, std::size_t size) {
    const matroska::byte_span file(data, size);
    (void)search_bytes(file, document_matcher(size % 2 == 1));

    // Then everything the document offers, going on past each reported error.
    try {
        const matroska::document document(file);
        try {
            const auto info = document.info();
            require(info != nullptr, "info is a record or an error");
        } catch (const std::runtime_error&) {
        }
        std::unordered_map<std::uint64_t, std::shared_ptr<subtitle_text_extractor>> extractors;
        try {
            for (const auto& track : document.tracks()) {
                extractors.insert_or_assign(track->number,
                                            make_subtitle_text_extractor(track->codec_id));
            }
        } catch (const std::runtime_error&) {
        }
        for (const auto& frame : document.frames()) {
            require(inside(frame.data(), file), "every frame lies inside the file");
            try {
                (void)frame.timestamp();
            } catch (const std::runtime_error&) {
            }
            std::shared_ptr<const matroska::document_track> track;
            try {
                track = frame.track();
            } catch (const std::runtime_error&) {
                continue;
            }
            require(track != nullptr && track->number == frame.track_number(),
                    "a frame's track carries its number");
            const auto entry = extractors.find(track->number);
            if (entry == extractors.end() || entry->second == nullptr) continue;
            if (const auto text = extract_within_limits(*entry->second, frame.data())) {
                (void)document_matcher(false).match(*text);
            }
        }
    } catch (const std::runtime_error&) {
    }
}

void fuzz_extractors(const std::uint8_t* data, std::size_t size) {
    const matroska::byte_span payload(data, size);
    const std::string_view bytes = chars(data, size);
    for (const std::string_view codec_id :
         {"S_TEXT/ASS", "S_TEXT/UTF8", "D_WEBVTT/SUBTITLES"}) {
        const auto extractor = make_subtitle_text_extractor(codec_id);
        require(extractor != nullptr, "every supported codec gets an extractor");
        const std::optional<std::string> extracted = extract_within_limits(*extractor, payload);
        if (!extracted) continue;  // the engine's limits: a reported per-file error
        const std::string& text = *extracted;
        require(extract_within_limits(*extractor, payload) == extracted,
                "extraction does not depend on history");
        require(text.size() <= size, "extraction never lengthens a payload");
        const bool has_line_feed = text.find('\n') != std::string::npos;
        if (codec_id == "S_TEXT/UTF8") {
            require(!has_line_feed, "an SRT text holds no LF");
        } else if (codec_id == "D_WEBVTT/SUBTITLES") {
            require(!has_line_feed, "a WebVTT text holds no LF");
            require(text.empty() || (!is_whitespace(text.front()) && !is_whitespace(text.back())),
                    "a WebVTT text is trimmed");
        } else if (text != bytes) {
            require(text.find_first_of("\r\n") == std::string::npos,
                    "an event line's text holds no CR or LF");
        }
    }
}

void fuzz_patterns(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return;
    // First byte: options; second: the pattern's length; then the pattern, then the text.
    const bool ignore_case = (data[0] & 1) != 0;
    const std::size_t pattern_length = std::min<std::size_t>(data[1], size - 2);
    const std::string_view pattern = chars(data + 2, pattern_length);
    const std::string_view text = chars(data + 2 + pattern_length, size - 2 - pattern_length);

    require(escape_literal(pattern).size() >= pattern.size(), "escaping only adds bytes");
    check_literal(pattern, text, ignore_case);
    check_expression(pattern, text, ignore_case);
    check_include_filter(pattern, text);
}

}  // namespace cuesift::fuzzing
