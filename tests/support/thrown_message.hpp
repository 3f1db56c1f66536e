#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace cuesift::testing {

// The message a callable throws as std::runtime_error; empty when it throws nothing.
inline std::string thrown_message(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return {};
}

}  // namespace cuesift::testing
