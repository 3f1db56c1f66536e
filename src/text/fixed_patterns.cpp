#include "text/fixed_patterns.hpp"

namespace cuesift {

// Function-local statics: each is compiled exactly once, before its first use, with no
// initialization-order dependency on other translation units and no cost for runs that
// never extract (such as --help).

const regex& ass_event_pattern() {
    static const regex pattern("^[^,]*,[^,]*,[^,]*,[^,]*,[^,]*,[^,]*,[^,]*,[^,]*,(.*)$", {},
                               regex::anchoring::whole_text);
    return pattern;
}

const regex& ass_hard_break_pattern() {
    static const regex pattern(" ?\\\\N");
    return pattern;
}

const regex& nbsp_entity_pattern() {
    static const regex pattern("&nbsp;");
    return pattern;
}

}  // namespace cuesift
