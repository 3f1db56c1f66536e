/*
 * Counts the CPUs in the calling thread's affinity mask, else falls back to the standard library's
 * figure.
 */
#include "ocr/usable_cores.hpp"

#include <sched.h>

#include <thread>

namespace cuesift {

std::size_t usable_cores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // Fails where the kernel's mask is larger than cpu_set_t, which holds 1024 CPUs with glibc.
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        const int count = CPU_COUNT(&allowed);
        if (count > 0) return static_cast<std::size_t>(count);
    }
    const unsigned machine = std::thread::hardware_concurrency();
    return machine > 0 ? machine : 1;
}

}  // namespace cuesift
