#include "subtitle_file/parsed_subtitles.hpp"

namespace subtitle_file {

std::string_view codec_id(subtitle_format format) noexcept {
    switch (format) {
        case subtitle_format::srt: return "S_TEXT/UTF8";
        case subtitle_format::ass: return "S_TEXT/ASS";
        case subtitle_format::ssa: return "S_TEXT/SSA";
        case subtitle_format::webvtt: return "S_TEXT/WEBVTT";
    }
    return {};
}

}  // namespace subtitle_file
