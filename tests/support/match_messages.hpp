#pragma once

// The matches a --json run prints, for comparing a file with its twin in another container.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/json_lines.hpp"
#include "support/run_program.hpp"

namespace cuesift::testing {

// The match messages of `binary --json "" file`, a run that must end normally and quietly, each
// without the data fields named (the path, which differs between twins, and the like).
inline std::vector<nlohmann::json> match_messages(const std::filesystem::path& binary,
                                                  const std::filesystem::path& file,
                                                  std::initializer_list<const char*> left_out) {
    const auto result = run_program(binary, {"--json", "", file.string()});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.standard_error, "");
    std::vector<nlohmann::json> matches;
    for (nlohmann::json& message : json_lines(result.standard_output)) {
        if (message["type"] != "match") continue;
        for (const char* field : left_out) message["data"].erase(field);
        matches.push_back(std::move(message));
    }
    return matches;
}

}  // namespace cuesift::testing
