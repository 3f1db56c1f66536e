#pragma once

namespace cuesift {

// Lets the terminal interpret the colour escape sequences that matches are printed with.
void prepare_console();

}  // namespace cuesift
