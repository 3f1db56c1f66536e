// One libFuzzer program per target body; CUESIFT_FUZZ_TARGET names the body.
#include <cstdio>
#include <cstdlib>

#include "fuzz/targets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        cuesift::fuzzing::CUESIFT_FUZZ_TARGET(data, size);
    } catch (const cuesift::fuzzing::broken_promise& broken) {
        std::fprintf(stderr, "broken promise: %s\n", broken.what);
        std::abort();
    }
    return 0;
}
