#include "fuzz/targets.hpp"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "driver/include_filter.hpp"
#include "driver/platform.hpp"
#include "extract/ass_override_blocks.hpp"
#include "extract/ass_text_extractor.hpp"
#include "extract/subtitle_text_extractor.hpp"
#include "fuzz/indexed_file_generator.hpp"
#include "fuzz/override_pattern_reference.hpp"
#include "fuzz/text_pattern_reference.hpp"
#include "file/access_advice.hpp"
#include "image/pgs_decoder.hpp"
#include "image/sup_reader.hpp"
#include "image/vobsub_decoder.hpp"
#include "matroska/document.hpp"
#include "matroska/frame_clock.hpp"
#include "matroska/frame_decoder.hpp"
#include "matroska/segment_walk.hpp"
#include "search/plain_matcher.hpp"
#include "search/regex_matcher.hpp"
#include "search/search_file.hpp"
#include "subtitle_file/srt_parser.hpp"
#include "subtitle_file/subtitle_parser.hpp"
#include "subtitle_file/subtitle_probe.hpp"
#include "subtitle_file/subtitle_text.hpp"
#include "support/copying_reader.hpp"
#include "support/temporary_folder.hpp"
#include "text/escape_literal.hpp"
#include "text/fixed_patterns.hpp"
#include "text/line_breaks.hpp"
#include "text/markup_tags.hpp"
#include "text/regex.hpp"
#include "text/utf8.hpp"

namespace cuesift::fuzzing {
namespace {

void require(bool holds, const char* promise) {
    if (!holds) throw broken_promise{promise};
}

bool inside(cuesift::byte_span part, cuesift::byte_span whole) {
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
    static const plain_matcher plain("e", {.ignore_case = true});
    static const regex_matcher expression("o.*e|^$", {});
    return regular ? static_cast<const matcher&>(expression) : plain;
}

// A plain file name: one that names itself inside a directory.
// One whole file name on this system, read back as written: no wildcard or bar, no separator
// (on Windows the backslash and a drive too), text the system's names can hold.
bool is_plain_name(std::string_view name) {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("*|") != std::string_view::npos) {
        return false;
    }
    const std::filesystem::path path = path_of_text(name);
    return path == path.filename() && text_of_path(path) == name;
}

// Whether `offset` is where a character of `text` begins, or the text's end.
bool on_character_boundary(std::string_view text, std::size_t offset) {
    return offset == text.size() || (static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80;
}

// A match read as characters holds only valid UTF-8, and in a valid text it starts and ends
// between characters.
void check_characters(std::string_view text, const match_span& found) {
    require(is_valid_utf8(matched_bytes(text, found)), "a match read as characters is valid UTF-8");
    if (!is_valid_utf8(text)) return;
    require(on_character_boundary(text, found.position) &&
                on_character_boundary(text, found.position + found.length),
            "a match read as characters never splits one");
}

void check_literal(std::string_view pattern, std::string_view text, regex_options options) {
    if (options.unicode && !is_valid_utf8(pattern)) {
        try {
            const plain_matcher literal(pattern, options);
        } catch (const std::exception&) {
            return;  // rejected: text read as characters never holds invalid UTF-8
        }
        throw broken_promise{"a literal pattern of invalid UTF-8 compiled as characters"};
    }
    try {
        const plain_matcher literal(pattern, options);
        const match_result itself = literal.match(pattern);
        require(itself && itself->position == 0 && itself->length == pattern.size(),
                "a literal pattern matches itself whole");
        // After any text it stands between words only when the text ends with none.
        if (options.whole_words) return;
        std::string haystack = std::string(text) + std::string(pattern);
        const match_result found = literal.match(haystack);
        require(found.has_value(), "a literal pattern is found at the end of a text");
        require(found->position <= text.size(), "a literal pattern is found by the end of a text");
        if (options.unicode) {
            // Folded characters may differ in length: the Kelvin sign takes three bytes, k one.
            check_characters(haystack, *found);
            return;
        }
        require(found->length == pattern.size() &&
                    equal_bytes(std::string_view(haystack).substr(found->position, found->length),
                                pattern, options.ignore_case),
                "a literal match covers exactly the pattern's bytes");
    } catch (const std::exception&) {
        throw broken_promise{"a literal pattern failed to compile or match"};
    }
}

void check_expression(std::string_view pattern, std::string_view text, regex_options options) {
    std::optional<regex_matcher> expression;
    try {
        expression.emplace(pattern, options);
    } catch (const std::exception&) {
        return;  // an invalid expression: reported before any file is searched
    }
    try {
        if (const match_result found = expression->match(text)) {
            require(found->position <= text.size() && found->length <= text.size() - found->position,
                    "a match lies inside its text");
            if (options.unicode) check_characters(text, *found);
        }
    } catch (const std::exception&) {
        // the engine's limits: a reported per-file error
    }
}

void check_include_filter(std::string_view value, std::string_view name) {
    try {
        const include_filter filter = make_include_filter(std::string(value));
        const std::filesystem::path entry = path_of_text(name);
        const bool included = include_filter_matches(filter, entry);
        if (value.find('|') == std::string_view::npos && !value.empty()) {
            require(included == wildcard_matches(value, text_of_path(entry.filename()), false),
                    "the engine and the plain wildcard matching agree");
        }
        if (is_plain_name(value)) {
            const std::filesystem::path directory = "dir";
            require(include_filter_matches(filter, directory / path_of_text(value)),
                    "a value without wildcards includes the file of exactly that name");
            require(!include_filter_matches(filter, directory / path_of_text(std::string(value) + "x")),
                    "an include alternative must match the whole name");
            // Appended rather than `"*" + value`, which trips a false -Wrestrict in g++ 12.
            std::string with_star = "*";
            with_star.append(value);
            std::string with_prefix = "x";
            with_prefix.append(value);
            const include_filter suffix = make_include_filter(with_star);
            require(include_filter_matches(suffix, directory / path_of_text(with_prefix)),
                    "`*` stands for any run of bytes");
        }
    } catch (const std::exception&) {
        throw broken_promise{"building or testing an include filter failed"};
    }
}

// What the fuzzer's bytes stand for in the second reading of an input: the bytes the override
// pattern turns on, so that blocks, drawings and line ends come up in nearly every input.
constexpr std::string_view override_pieces[] = {
    "{", "}", "p1", "p0", "p0}", "{\\p1}", "{\\p0}", "\\N", " ", "p", "0", "1", "\r", "\n", "x", ","};

std::string override_pieces_from(std::string_view bytes) {
    std::string text;
    for (const char byte : bytes) {
        text.append(override_pieces[static_cast<unsigned char>(byte) % std::size(override_pieces)]);
    }
    return text;
}

void check_override_scan(std::string_view text) {
    std::string expected;
    try {
        expected = remove_override_blocks_by_pattern(text);
    } catch (const std::exception&) {
        return;  // the engine gave up; the scan has no limit to compare with
    }
    std::string scanned;
    append_without_override_blocks(text, scanned);
    require(scanned == expected,
            "the override scan removes exactly what the override pattern matches");
}

// The scans the SRT, WebVTT and MP4 text extractors are built from, against the patterns they
// replaced.
void check_text_scans(std::string_view text) {
    std::string tags_expected;
    std::string breaks_expected;
    try {
        tags_expected = remove_markup_tags_by_pattern(text);
        breaks_expected = spaces_for_line_breaks_by_pattern(text);
    } catch (const std::exception&) {
        return;  // the engine gave up; the scans have no limit to compare with
    }
    std::string scanned;
    append_without_markup_tags(text, scanned);
    require(scanned == tags_expected, "the tag scan removes exactly what the tag pattern matches");
    scanned.assign(text);
    spaces_for_line_breaks(scanned);
    require(scanned == breaks_expected, "the line-break scan replaces exactly what its pattern matches");
}

// An ASS payload without the CRs and LFs that end it, which the extractor drops first.
std::string_view without_trailing_line_ends(std::string_view payload) {
    return payload.substr(0, payload.find_last_not_of("\r\n") + 1);
}

// The extractor as it was built from patterns alone.
std::string ass_text_by_patterns(std::string_view payload) {
    payload = payload.substr(0, payload.find('\0'));  // a payload ends at its first NUL
    payload = without_trailing_line_ends(payload);
    const std::optional<regex_span> event_text = ass_event_pattern().find(payload, 0, 1);
    if (!event_text) return std::string(payload);
    return ass_hard_break_pattern().replace_all(
        remove_override_blocks_by_pattern(payload.substr(event_text->position)), " ");
}

void check_ass_extract(std::string_view payload) {
    std::string expected;
    try {
        expected = ass_text_by_patterns(payload);
    } catch (const std::exception&) {
        return;
    }
    const cuesift::byte_span bytes(reinterpret_cast<const std::uint8_t*>(payload.data()),
                                    payload.size());
    std::string text;
    ass_text_extractor().extract(bytes, text);
    require(text == expected,
            "the ASS extractor gives what its patterns gave");
}

}  // namespace

namespace {

// Keeps what the print action would print of each match, checking the promises on the way.
class recording_action : public action {
public:
    explicit recording_action(search_outcome& outcome) : outcome_(outcome) {}

    bool needs_time() const override { return true; }
    void match(const subtitle_event& event) override {
        require(event.span.position <= event.text.size() &&
                    event.span.length <= event.text.size() - event.span.position,
                "a match lies inside its text");
        outcome_.matches.push_back({std::string(event.text), event.time, event.span,
                                    event.track->number, event.lace_index, event.end_time});
    }

private:
    search_outcome& outcome_;
};

// The run's matcher, metering the text it is given.
class metered_matcher final : public matcher {
public:
    metered_matcher(const matcher& inner, work_meter& meter) noexcept : inner_(inner), meter_(meter) {}
    match_result match(std::string_view text) const override {
        meter_.add_frame(text.size());
        return inner_.match(text);
    }

private:
    const matcher& inner_;
    work_meter& meter_;
};

// Matches every text whole, so that every frame searched is in the outcome.
class every_text final : public matcher {
public:
    match_result match(std::string_view text) const override { return match_span{0, text.size()}; }
};

// The outcome of one search of a file of `size` bytes: `search` runs it with the action and the
// metered matcher it is given.
template <class Search>
search_outcome outcome_of(std::size_t size, const matcher& run_matcher, const Search& search) {
    search_outcome outcome;
    recording_action recorder(outcome);
    work_meter meter(size);
    const metered_matcher metered(run_matcher, meter);
    try {
        search(recorder, metered);
    } catch (const std::exception& error) {
        outcome.error = error.what();
    }
    return outcome;
}

}  // namespace

search_outcome search_bytes(cuesift::byte_span file, const matcher& run_matcher) {
    return outcome_of(file.size(), run_matcher, [&](action& recorder, const matcher& metered) {
        file_outcome ignored;
        cuesift::search_bytes(file, metered, recorder, ignored);
    });
}

void fuzz_document(const std::uint8_t* data, std::size_t size) {
    const cuesift::byte_span file(data, size);
    (void)search_bytes(file, document_matcher(size % 2 == 1));

    // Then everything the document offers, going on past each reported error.
    try {
        matroska::document document(file);
        try {
            (void)document.info();
        } catch (const std::exception&) {
        }
        std::unordered_map<std::uint64_t, std::shared_ptr<subtitle_text_extractor>> extractors;
        // Every track's frames are decoded, whatever the codec, to reach the decoder more often.
        std::unordered_map<std::uint64_t, matroska::track_decoding> decodings;
        try {
            for (const auto& track : document.tracks()) {
                extractors.insert_or_assign(track.number, make_subtitle_text_extractor(track.codec_id));
                if (auto decoding = matroska::decoding_for(track.encodings)) {
                    decodings.insert_or_assign(track.number, std::move(*decoding));
                }
            }
        } catch (const std::exception&) {
        }
        matroska::frame_decoder decoder;
        matroska::frame_clock clock(document);
        matroska::segment_walk frames(document.segment_data());
        matroska::frame frame;
        std::string text;
        work_meter meter(size);
        while (frames.next(frame)) {
            require(inside(frame.payload, file), "every frame lies inside the file");
            require(inside(frame.cluster.data, document.segment_data()),
                    "every frame's Cluster lies inside the Segment");
            try {
                (void)clock.time_of(frame);
            } catch (const std::exception&) {
            }
            cuesift::byte_span payload = frame.payload;
            if (const auto decoding = decodings.find(frame.track_number);
                decoding != decodings.end()) {
                try {
                    payload = decoder.decode(decoding->second, frame.payload);
                } catch (const std::exception&) {
                    continue;
                }
            }
            meter.add_frame(payload.size());
            const auto entry = extractors.find(frame.track_number);
            if (entry == extractors.end() || entry->second == nullptr) continue;
            try {
                entry->second->extract(payload, text);
                (void)document_matcher(false).match(text);
            } catch (const std::exception&) {
            }
        }
    } catch (const std::exception&) {
    }
}

void fuzz_file_search(const std::uint8_t* data, std::size_t size) {
    // An empty file cannot be mapped: its error is not the one its bytes give in memory.
    if (size == 0) return;
    static const testing::temporary_folder folder;
    const std::filesystem::path path = folder / "input.mkv";
    testing::write_file(path, chars(data, size));
    const matcher& run_matcher = document_matcher(size % 2 == 1);
    const search_outcome from_file =
        outcome_of(size, run_matcher, [&](action& recorder, const matcher& metered) {
            file_outcome ignored;
            search_file(path, metered, recorder, ignored);
        });
    require(from_file == search_bytes({data, size}, run_matcher),
            "a file searched through its path gives what its bytes give in memory");
}

void fuzz_index_against_walk(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> file = generated_indexed_file(data, size);
    const cuesift::byte_span bytes(file.data(), file.size());
    const every_text all;
    const auto search_by = [&](index_use index) {
        return outcome_of(file.size(), all, [&](action& recorder, const matcher& metered) {
            file_outcome ignored;
            // Copies that are spoilt at the next read, as the read calls' buffer is overwritten.
            matroska::test::copying_reader reader;
            search_options options;
            options.source.index = index;
            cuesift::search_bytes(bytes, metered, recorder, ignored, options, no_access_advice(),
                                  reader);
        });
    };
    require(search_by(index_use::when_complete) == search_by(index_use::never),
            "the index path gives what the walk gives");
}

void fuzz_extractors(const std::uint8_t* data, std::size_t size) {
    check_text_scans(chars(data, size));
    const cuesift::byte_span payload(data, size);
    // Every extractor reads the payload up to its first NUL.
    const std::string_view bytes = chars(data, size).substr(0, chars(data, size).find('\0'));
    // Each codec's text is also written over the one before, as the search reuses one string for
    // every frame.
    std::string reused = "an earlier frame's text";
    for (const std::string_view codec_id :
         {"S_TEXT/ASS", "S_TEXT/UTF8", "S_TEXT/WEBVTT", "D_WEBVTT/SUBTITLES"}) {
        const auto extractor = make_subtitle_text_extractor(codec_id);
        require(extractor != nullptr, "every supported codec gets an extractor");
        std::string text;
        try {
            extractor->extract(payload, text);
            extractor->extract(payload, reused);
            require(reused == text, "extraction does not depend on history");
        } catch (const regex_limit_error&) {
            continue;  // the engine's limits: a reported per-file error; any other failure is a fault
        }
        require(text.size() <= bytes.size(), "extraction never lengthens a payload");
        require(text.find('\0') == std::string::npos,
                "a text ends before the payload's first NUL");
        const bool has_line_feed = text.find('\n') != std::string::npos;
        if (codec_id == "S_TEXT/UTF8") {
            require(!has_line_feed, "an SRT text holds no LF");
        } else if (codec_id == "S_TEXT/WEBVTT" || codec_id == "D_WEBVTT/SUBTITLES") {
            require(!has_line_feed, "a WebVTT text holds no LF");
            require(text.empty() || (!is_whitespace(text.front()) && !is_whitespace(text.back())),
                    "a WebVTT text is trimmed");
        } else if (text != without_trailing_line_ends(bytes)) {
            require(text.find_first_of("\r\n") == std::string::npos,
                    "an event line's text holds no CR or LF");
        }
    }
}

void fuzz_patterns(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return;
    // First byte: options; second: the pattern's length; then the pattern, then the text.
    const regex_options options{.ignore_case = (data[0] & 1) != 0,
                                .unicode = (data[0] & 2) != 0,
                                .whole_words = (data[0] & 4) != 0};
    const std::size_t pattern_length = std::min<std::size_t>(data[1], size - 2);
    const std::string_view pattern = chars(data + 2, pattern_length);
    const std::string_view text = chars(data + 2 + pattern_length, size - 2 - pattern_length);

    require(escape_literal(pattern).size() >= pattern.size(), "escaping only adds bytes");
    check_literal(pattern, text, options);
    check_expression(pattern, text, options);
    check_include_filter(pattern, text);
}

void fuzz_ass_overrides(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = chars(data, size);
    check_override_scan(bytes);
    check_ass_extract(bytes);
    const std::string pieces = override_pieces_from(bytes);
    check_override_scan(pieces);
    check_ass_extract("0,0,Sign,,0,0,0,," + pieces);
}

namespace {

void fuzz_subtitle_file(const std::uint8_t* data, std::size_t size, subtitle_file::subtitle_format format) {
    const std::string_view bytes = chars(data, size);
    subtitle_file::probe_subtitle_format(bytes);
    std::string storage;
    std::string_view text;
    try {
        text = subtitle_file::utf8_subtitle_text(bytes, "", storage);
    } catch (const std::runtime_error&) {
        return;  // an encoding the system cannot convert: the file's reported error
    }
    const subtitle_file::parsed_subtitles parsed = subtitle_file::parse_subtitles(format, text);
    const subtitle_file::cue_list& cues = parsed.cues;
    // Each cue's payload is at most its lines, a line break and a few fields more.
    require(cues.stored_bytes() <= 2 * text.size() + 32 * cues.cues().size(), "payloads grow with the text");
    const auto extractor = make_subtitle_text_extractor(subtitle_file::codec_id(parsed.format));
    require(extractor != nullptr, "a codec with an extractor");
    std::string extracted;
    std::string joined;
    std::chrono::nanoseconds last_start{};
    for (const subtitle_file::cue& c : cues.cues()) {
        require(c.start >= last_start && c.end >= c.start, "cues in start order, none ending early");
        last_start = c.start;
        require(c.offset <= cues.reach() && c.size <= cues.reach() - c.offset,
                "cue inside the list's text and store");
        require(cues.bytes(c).size() == c.size, "cue wholly in the text or in the store");
        const std::string_view payload = subtitle_file::cue_payload(parsed, c, joined);
        extractor->extract({reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()}, extracted);
    }
    if (format != subtitle_file::subtitle_format::srt || !subtitle_file::srt_in_start_order(text)) return;
    // A file told in order is searched as it is read: its cues as they come are the sorted ones.
    subtitle_file::srt_cues stream(text);
    std::size_t count = 0;
    for (subtitle_file::cue c; stream.next(c); ++count) {
        require(count < cues.cues().size(), "a file read as searched gives no more cues than read at once");
        const subtitle_file::cue& sorted = cues.cues()[count];
        require(c.start == sorted.start && c.end == sorted.end && c.offset == sorted.offset && c.size == sorted.size,
                "a file told in order gives its cues in the order they are sorted to");
    }
    require(count == cues.cues().size() && stream.passed_over() == parsed.passed_over,
            "a file read as searched gives every cue and the same damage");
}

}  // namespace

void fuzz_srt(const std::uint8_t* data, std::size_t size) {
    fuzz_subtitle_file(data, size, subtitle_file::subtitle_format::srt);
}

void fuzz_ass(const std::uint8_t* data, std::size_t size) {
    fuzz_subtitle_file(data, size, subtitle_file::subtitle_format::ass);
}

void fuzz_webvtt(const std::uint8_t* data, std::size_t size) {
    fuzz_subtitle_file(data, size, subtitle_file::subtitle_format::webvtt);
}

namespace {

// Advice as on a cold file, where nothing is in memory, that notes whether it was asked for bytes
// outside the file.
class cold_file_advice final : public access_advice {
public:
    explicit cold_file_advice(cuesift::byte_span file) noexcept : file_(file) {}
    void read_sparsely() const override {}
    void read_in_order() const override {}
    void will_need(cuesift::byte_span bytes) const override { strayed = strayed || !inside(bytes, file_); }
    bool in_memory(cuesift::byte_span bytes) const override {
        strayed = strayed || !inside(bytes, file_);
        return false;
    }

    mutable bool strayed = false;

private:
    cuesift::byte_span file_;
};

}  // namespace

void fuzz_mp4(const std::uint8_t* data, std::size_t size) {
    const cuesift::byte_span file(data, size);
    const matcher& run_matcher = document_matcher(size % 2 == 1);
    const auto search_through = [&](piece_reader& reader, const access_advice& advice) {
        return outcome_of(size, run_matcher, [&](action& recorder, const matcher& metered) {
            file_outcome ignored;
            cuesift::search_bytes(file, metered, recorder, ignored, search_options{}, advice, reader);
        });
    };
    in_place_reader in_place;
    matroska::test::copying_reader copying;
    const cold_file_advice cold(file);
    require(search_through(in_place, no_access_advice()) == search_through(copying, cold),
            "an MP4 file read through spoilt copies, and advised as a cold file, gives what it gives in place");
    require(!cold.strayed, "what an MP4 search advises lies in the file");
}

namespace {

// Each picture of the size it says and within the limit, and all of them together within what
// `decoders` picture budgets allow for an input of this size.
void check_pictures(const std::vector<image_subtitle>& subtitles, std::size_t size, unsigned decoders) {
    std::uint64_t pixels = 0;
    for (const image_subtitle& s : subtitles) {
        const subtitle_image& image = s.image;
        require(image.width > 0 && image.height > 0 && image.width <= picture_size_limit &&
                    image.height <= picture_size_limit,
                "a picture is within the size limit");
        require(image.luma.size() == std::size_t{image.width} * image.height &&
                    image.alpha.size() == image.luma.size(),
                "a picture holds a value of each kind for each pixel");
        pixels += image.luma.size();
    }
    require(pixels <= decoders * (picture_budget::floor + picture_budget::per_byte * size),
            "the pictures of a track stay within its budget");
}

}  // namespace

void fuzz_pgs(const std::uint8_t* data, std::size_t size) {
    const cuesift::byte_span input(data, size);
    std::vector<image_subtitle> out;
    sup_reader reader(input);
    pgs_decoder from_file;
    pgs_segment segment;
    std::chrono::nanoseconds time{};
    while (reader.next(segment, time)) from_file.add_segment(segment, time, out);
    from_file.finish(out);
    pgs_decoder from_block;
    from_block.add_display_set(input, time, out);
    from_block.finish(out);
    check_pictures(out, size, 2);
}

void fuzz_vobsub(const std::uint8_t* data, std::size_t size) {
    cuesift::byte_span input(data, size);
    if (input.size() < 2) return;
    const std::uint64_t settings_size = std::uint64_t{input[0]} << 8 | input[1];
    input = input.drop(2);
    vobsub_decoder decoder(input.first(settings_size));
    input = input.drop(settings_size);
    std::vector<image_subtitle> out;
    for (std::int64_t n = 0; !input.empty(); ++n) {
        const std::uint64_t claimed = input.size() < 2 ? 0 : std::uint64_t{input[0]} << 8 | input[1];
        const cuesift::byte_span packet = input.first(std::max<std::uint64_t>(claimed, 4));
        input = input.drop(packet.size());
        const auto duration = n % 2 == 0 ? std::optional(std::chrono::milliseconds(n)) : std::nullopt;
        if (auto shown = decoder.decode(packet, std::chrono::seconds(n), duration)) {
            out.push_back(std::move(*shown));
        }
    }
    check_pictures(out, size, 1);
}

}  // namespace cuesift::fuzzing
