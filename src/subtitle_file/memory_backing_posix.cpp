#include "subtitle_file/memory_backing.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace subtitle_file {

void back_now(void* bytes, std::size_t size) noexcept {
#ifdef MADV_POPULATE_WRITE
    // Only whole pages inside the range: the pages at its ends may hold other allocations, which
    // this would not harm, but advice on them is not ours to give.
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto first = (reinterpret_cast<std::uintptr_t>(bytes) + page - 1) / page * page;
    const auto last = (reinterpret_cast<std::uintptr_t>(bytes) + size) / page * page;
    // A kernel older than 5.14 refuses the advice; the pages then come as they are written.
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
    static_cast<void>(bytes);
    static_cast<void>(size);
#endif
}

}  // namespace subtitle_file
