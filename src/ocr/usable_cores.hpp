#pragma once

#include <cstddef>

namespace cuesift {

// The cores this process may run on: fewer than the machine has under taskset, cgroup cpusets or
// a Windows affinity mask, where an engine per machine core would only add memory and switches.
// At least 1.
std::size_t usable_cores();

}  // namespace cuesift
