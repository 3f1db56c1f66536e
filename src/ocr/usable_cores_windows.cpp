/*
 * Counts the set bits of the process's affinity mask, else falls back to the standard library's
 * figure.
 */
#include "ocr/usable_cores.hpp"

#include <windows.h>

#include <bit>
#include <thread>

namespace cuesift {

std::size_t usable_cores() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    // The call can succeed yet give a zero mask when the process spans several processor groups.
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
        return static_cast<std::size_t>(std::popcount(static_cast<unsigned long long>(process)));
    // Zero here means the count is unknown.
    const unsigned machine = std::thread::hardware_concurrency();
    return machine > 0 ? machine : 1;
}

}  // namespace cuesift
