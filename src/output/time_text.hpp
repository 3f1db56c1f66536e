#pragma once

#include <chrono>
#include <string>

namespace cuesift {

// A presentation time as "HH:MM:SS.mmm": hours take as many digits as they need (they never wrap
// at 24), a negative time gets a leading "-", and the decimal mark is always ".".
std::string time_text(std::chrono::milliseconds time);

// The same text, appended to a line being built.
void append_time_text(std::string& out, std::chrono::milliseconds time);

}  // namespace cuesift
