#include "driver/console.hpp"

namespace cuesift {

// POSIX terminals interpret escape sequences without being told.
void prepare_console() {}

}  // namespace cuesift
