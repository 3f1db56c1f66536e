/*
 * Turns an ASS or SSA script into cues in one pass over its lines. Section headers switch the
 * reader's state, a Format line sets the field order for the Dialogue lines after it, and each
 * Dialogue line becomes one payload stored in the cue list. An event without two readable times is
 * only counted as passed over. The script's kind is settled during the pass or at its end, and the
 * cues are sorted by start only once all are read.
 */
#include "subtitle_file/ass_parser.hpp"

#include <array>
#include <charconv>
#include <optional>
#include <vector>

#include "subtitle_file/clock_time.hpp"
#include "subtitle_file/text_lines.hpp"

namespace subtitle_file {
namespace {

// The fields an event is stored with, in the order of its payload after ReadOrder.
enum class field { layer, style, name, margin_l, margin_r, margin_v, effect, text, start, end, other };
// The enumerators from layer to text double as indexes into the array of stored values, so their
// order is the payload's order. Those after text must never be used as an index.
constexpr std::size_t stored_fields = 8;

field field_named(std::string_view name) noexcept {
    name = trimmed(name);
    constexpr std::array<std::pair<std::string_view, field>, 10> names{{
        {"layer", field::layer},
        {"style", field::style},
        {"name", field::name},
        {"marginl", field::margin_l},
        {"marginr", field::margin_r},
        {"marginv", field::margin_v},
        {"effect", field::effect},
        {"text", field::text},
        {"start", field::start},
        {"end", field::end},
    }};
    for (const auto& [known, f] : names) {
        // The size test makes the prefix comparison a match of the whole name, so "Text2" is not
        // taken for "Text".
        if (name.size() == known.size() && starts_with_ignoring_case(name, known)) return f;
    }
    return field::other;
}

// SSA's and ASS's Format of events when a script gives none; SSA's first field (Marked) is not
// a Layer, and stays out of the payload as mkvmerge leaves it.
std::vector<field> default_format() {
    return {field::layer, field::start,    field::end,      field::style,  field::name,
            field::margin_l, field::margin_r, field::margin_v, field::effect, field::text};
}

std::vector<field> read_format(std::string_view names) {
    std::vector<field> format;
    std::size_t comma;
    while ((comma = names.find(',')) != std::string_view::npos) {
        format.push_back(field_named(names.substr(0, comma)));
        names.remove_prefix(comma + 1);
    }
    format.push_back(field_named(names));
    return format;
}

// "H:MM:SS.cc": the digits after the point count hundredths whatever their number, as players
// and mkvmerge read them.
std::optional<std::chrono::nanoseconds> read_ass_time(std::string_view text) noexcept {
    text = trimmed(text);
    const auto fields = read_clock_fields(text, ".");
    // Anything left after the fraction makes the time unreadable, since the whole field must be
    // the time.
    if (!fields || !text.empty()) return std::nullopt;
    const std::uint64_t hundredths = fields->fraction.value;
    // Hundredths past 99 carry into the seconds: "0:00:01.250" has 250 of them, which gives 1 + 2
    // seconds and 50 hundredths, so 3.5 s.
    return clock_time(fields->hours.value, fields->minutes.value,
                      fields->seconds.value + hundredths / 100, hundredths % 100 * 10'000'000);
}

// The value after "Key:" when the line starts with it (letter case ignored).
std::optional<std::string_view> value_of(std::string_view line, std::string_view key) noexcept {
    // The size test comes before the index, so a line that is only the key is not read past its
    // end. The colon must follow the key directly.
    if (!starts_with_ignoring_case(line, key) || line.size() == key.size() ||
        line[key.size()] != ':') {
        return std::nullopt;
    }
    return trimmed(line.substr(key.size() + 1));
}

class ass_reader {
public:
    explicit ass_reader(parsed_subtitles& out) : out_(out) {}

    void read(std::string_view text) {
        text_lines lines(text);
        std::string_view line;
        while (lines.next(line)) {
            // Trailing whitespace is not the text's, as mkvmerge stores it.
            line = trimmed_end(line);
            const std::string_view head = trimmed(line);
            if (head.starts_with('[')) {
                // Any header sets both flags anew, so an unknown section ends the one before it.
                section(head);
            } else if (const auto type = value_of(head, "ScriptType"); type && in_info_) {
                script_type(*type);
            } else if (!in_events_) {
                continue;
            } else if (const auto names = value_of(head, "Format")) {
                format_ = read_format(*names);
            } else if (const auto fields = value_of(head, "Dialogue")) {
                dialogue(*fields);
            }
        }
        // A recognized ScriptType wins over the style section, wherever either stands in the
        // script.
        if (!format_known_) out_.format = ssa_styles_ ? subtitle_format::ssa : subtitle_format::ass;
    }

private:
    void section(std::string_view name) {
        in_info_ = starts_with_ignoring_case(name, "[Script Info]");
        in_events_ = starts_with_ignoring_case(name, "[Events]");
        if (starts_with_ignoring_case(name, "[V4 Styles]")) ssa_styles_ = true;
    }

    void script_type(std::string_view type) {
        // "v4.00" is a prefix of "v4.00+", so the exact length is what tells SSA from ASS.
        if (type.size() == 5 && starts_with_ignoring_case(type, "v4.00")) {
            out_.format = subtitle_format::ssa;
            format_known_ = true;
        } else if (type.size() == 6 && starts_with_ignoring_case(type, "v4.00+")) {
            out_.format = subtitle_format::ass;
            format_known_ = true;
        }
    }

    void dialogue(std::string_view line) {
        // Fields the Format does not name, or the line does not reach, stay empty here but still
        // get their comma in the payload.
        std::array<std::string_view, stored_fields> stored{};
        std::optional<std::chrono::nanoseconds> start;
        std::optional<std::chrono::nanoseconds> end;
        // Fields past the line's end are empty; the loop ends there, so a Format of millions of
        // fields costs no more per event than the event's own commas.
        bool more = true;
        for (std::size_t i = 0; i < format_.size() && more; ++i) {
            std::string_view value = line;
            // The last field looks for no comma and so keeps its own. With the default format,
            // "0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Hi, you" as the first event is stored as
            // "0,0,Default,,0,0,0,,Hi, you".
            const std::size_t comma = i + 1 < format_.size() ? line.find(',') : std::string_view::npos;
            if (comma == std::string_view::npos) {
                more = false;
            } else {
                value = line.substr(0, comma);
                line.remove_prefix(comma + 1);
            }
            switch (const field f = format_[i]) {
                case field::start: start = read_ass_time(value); break;
                case field::end: end = read_ass_time(value); break;
                case field::other: break;
                default: stored[static_cast<std::size_t>(f)] = value;
            }
        }
        // Checked before anything is appended, so a dropped event leaves no bytes in the list and
        // uses up no read order.
        if (!start || !end) {
            ++out_.passed_over;
            return;
        }
        // Twenty characters hold the largest 64-bit number, so the conversion cannot run out of
        // room.
        char order[20];
        // The number counts accepted events in file order, so it still tells that order after the
        // cues are sorted by start.
        out_.cues.append({order, std::to_chars(order, order + sizeof order, read_order_++).ptr});
        for (const std::string_view value : stored) {
            out_.cues.append(",");
            out_.cues.append(value);
        }
        end_cue(out_, {*start, *end}, true);
    }

    parsed_subtitles& out_;
    std::vector<field> format_ = default_format();
    std::uint64_t read_order_ = 0;
    bool in_info_ = false;
    bool in_events_ = false;
    bool ssa_styles_ = false;
    bool format_known_ = false;
};

}  // namespace

parsed_subtitles parse_ass(std::string_view text) {
    parsed_subtitles out{subtitle_format::ass, cue_list(text)};
    out.cues.reserve_for_text();
    ass_reader(out).read(text);
    out.cues.sort_by_start();
    return out;
}

}  // namespace subtitle_file
