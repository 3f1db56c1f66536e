/*
 * Hands a file's text to the parser of its format.
 */
#include "subtitle_file/subtitle_parser.hpp"

#include "subtitle_file/ass_parser.hpp"
#include "subtitle_file/srt_parser.hpp"
#include "subtitle_file/webvtt_parser.hpp"

namespace subtitle_file {

parsed_subtitles parse_subtitles(subtitle_format format, std::string_view text) {
    switch (format) {
        case subtitle_format::srt: return parse_srt(text);
        // The probe answers `ass` for SSA files too, so both values must lead to one parser.
        case subtitle_format::ass:
        case subtitle_format::ssa: return parse_ass(text);
        case subtitle_format::webvtt: return parse_webvtt(text);
    }
    return {};
}

}  // namespace subtitle_file
