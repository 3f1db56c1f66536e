#pragma once

namespace cuesift {

// Parses the command line, builds the run's matcher and searches every operand; returns the
// process exit status.
int run(int argc, char** argv);

}  // namespace cuesift
