/*
 * Builds the JSON values the actions share, from raw bytes, times and tracks up to whole messages.
 * An action fills a data object, json_message wraps it with its type, and json_line serialises the
 * result for writing.
 */
#include "output/json_values.hpp"

#include <cstdint>
#include <string>
#include <utility>

#include "output/time_text.hpp"
#include "text/base64.hpp"
#include "text/utf8.hpp"

namespace cuesift {

json arbitrary_data(std::string_view bytes) {
    json data = json::object();
    if (is_valid_utf8(bytes)) {
        data["text"] = std::string(bytes);
    } else {
        data["bytes"] = base64(bytes);
    }
    return data;
}

json duration_data(std::chrono::nanoseconds length) {
    const std::int64_t total = length.count();
    const std::int64_t seconds = total / 1'000'000'000;
    const std::int64_t nanos = total % 1'000'000'000;
    std::string micros = std::to_string(nanos / 1'000);
    // The padding keeps the fraction's place value: 1,250,000 ns gives "1250", padded to "001250"
    // and shown as "0.001250s". What lies below a microsecond is cut, not rounded.
    micros.insert(0, 6 - micros.size(), '0');
    json data = json::object();
    data["secs"] = seconds;
    data["nanos"] = nanos;
    data["human"] = std::to_string(seconds) + "." + micros + "s";
    return data;
}

json json_message(const char* type, json data) {
    json out = json::object();
    out["type"] = type;
    out["data"] = std::move(data);
    return out;
}

json error_message(const json& path, const std::string& text) {
    json data = json::object();
    data["path"] = path;
    data["message"] = text;
    return json_message("error", std::move(data));
}

json track_data(const subtitle_track& track) {
    json data = json::object();
    data["number"] = track.number;
    data["codec_id"] = track.codec_id;
    data["language"] = arbitrary_data(track_language(track));
    data["name"] = track.name.empty() ? json() : arbitrary_data(track.name);
    return data;
}

json time_data(std::chrono::nanoseconds time) {
    json data = json::object();
    data["nanoseconds"] = time.count();
    // The cast drops what lies below a millisecond; the nanoseconds field keeps the exact time.
    data["text"] = time_text(std::chrono::duration_cast<std::chrono::milliseconds>(time));
    return data;
}

std::string json_line(const json& message) {
    // The default error handler would throw on invalid UTF-8; the indent of -1 keeps the message
    // on one line.
    std::string line = message.dump(-1, ' ', false, json::error_handler_t::replace);
    line += '\n';
    return line;
}

}  // namespace cuesift
