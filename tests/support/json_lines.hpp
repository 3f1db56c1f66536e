#pragma once

// Reading back what --json wrote.

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace cuesift::testing {

// Every line of the output parsed on its own.
inline std::vector<nlohmann::json> json_lines(const std::string& output) {
    std::vector<nlohmann::json> messages;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) messages.push_back(nlohmann::json::parse(line));
    return messages;
}

}  // namespace cuesift::testing
