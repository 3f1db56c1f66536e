#pragma once

// The program the end-to-end tests run and the folder of the tests' files, as the build names them.

#include <filesystem>

namespace cuesift::testing {

inline const std::filesystem::path binary = CUESIFT_BINARY;
inline const std::filesystem::path data = CUESIFT_TEST_DATA;

}  // namespace cuesift::testing
