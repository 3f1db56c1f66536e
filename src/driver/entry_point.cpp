#include "driver/entry_point.hpp"

namespace cuesift {

int run(int, char**) { return 0; }

}  // namespace cuesift
