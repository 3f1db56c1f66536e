#include "driver/file_collection.hpp"

namespace cuesift {

std::filesystem::path working_directory() { return std::filesystem::current_path(); }

void search_operands(std::vector<std::filesystem::path>, const std::shared_ptr<const matcher>&,
                     const run_settings&) {}

}  // namespace cuesift
