#pragma once

#include <string>
#include <vector>

namespace cuesift {

// The words of the command line, the program's name first, as the narrow text the program works
// in (see path_text.hpp): on POSIX the bytes as given; on Windows every word decoded from the
// wide command line into UTF-8, so that no character outside the system's code page is lost.
std::vector<std::string> program_arguments(int argc, char** argv);

}  // namespace cuesift
