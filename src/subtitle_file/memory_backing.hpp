#pragma once

#include <cstddef>

namespace subtitle_file {

// Asks the system to give these bytes of the heap their memory now, in one step, rather than one
// page fault at a time as they are first written: a fault costs far more than the page's few
// writes, most of all on a virtual machine. Only advice; the bytes keep what they hold.
void back_now(void* bytes, std::size_t size) noexcept;

}  // namespace subtitle_file
