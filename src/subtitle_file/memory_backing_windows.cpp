#include "subtitle_file/memory_backing.hpp"

namespace subtitle_file {

// Windows offers no way to fault in committed heap pages ahead of their first write short of
// writing them; they come as they are written.
void back_now(void*, std::size_t) noexcept {}

}  // namespace subtitle_file
