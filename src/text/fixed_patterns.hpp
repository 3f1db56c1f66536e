#pragma once

#include "text/regex.hpp"

namespace cuesift {

// The three fixed patterns the extractors are built from. Each is compiled once, on its first use,
// and only read afterwards (the program has one thread; a match reuses the object's buffers).

// Eight comma-free fields, then the event text as group 1; matched against the whole payload.
const regex& ass_event_pattern();
// A hard line break \N with at most one space before it.
const regex& ass_hard_break_pattern();
// The no-break-space character reference, case-sensitive.
const regex& nbsp_entity_pattern();

}  // namespace cuesift
