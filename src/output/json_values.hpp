#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "search/subtitle_event.hpp"

namespace cuesift {

// Objects keep their keys in the order written, as the messages document them.
using json = nlohmann::ordered_json;

// Bytes that may not be UTF-8, as ripgrep writes them: {"text": ...} when they are valid UTF-8,
// else {"bytes": base64}.
json arbitrary_data(std::string_view bytes);

// A length of time as ripgrep writes one: whole seconds, the nanoseconds beyond them, and a
// human-readable text in seconds ("0.001250s").
json duration_data(std::chrono::nanoseconds length);

// A presentation time: its count of nanoseconds and the text the print action shows for it.
json time_data(std::chrono::nanoseconds time);

// A message: {"type": type, "data": data}.
json json_message(const char* type, json data);

// The "error" message of a file that failed.
json error_message(const json& path, const std::string& text);

// A track as match, context and track messages show it: number, codec id, language (as
// --language reads it) and name (null when it has none).
json track_data(const subtitle_track& track);

// The message as one line of JSON, line feed included. Never throws on the content: a byte string
// put in a plain JSON string by mistake comes out with replacement characters.
std::string json_line(const json& message);

}  // namespace cuesift
