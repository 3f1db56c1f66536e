#pragma once

#include <chrono>
#include <string_view>

#include <nlohmann/json.hpp>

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

// The message as one line of JSON, line feed included. Never throws on the content: a byte string
// put in a plain JSON string by mistake comes out with replacement characters.
std::string json_line(const json& message);

}  // namespace cuesift
