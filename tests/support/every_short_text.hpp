#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cuesift::testing {

// Calls `check` with every text of up to `max_pieces` pieces, each one of `pieces`, the empty
// text first; gives how many texts it tried.
template <class Check>
std::size_t for_every_short_text(const std::vector<std::string_view>& pieces, std::size_t max_pieces,
                                 const Check& check) {
    std::vector<std::size_t> choice;
    std::size_t checked = 0;
    while (true) {
        std::string text;
        for (const std::size_t index : choice) text.append(pieces[index]);
        check(text);
        ++checked;
        // Next choice: count up in base pieces.size(), growing by one piece after the last.
        std::size_t position = 0;
        while (position < choice.size() && ++choice[position] == pieces.size()) {
            choice[position++] = 0;
        }
        if (position == choice.size()) {
            if (choice.size() == max_pieces) break;
            choice.push_back(0);
        }
    }
    return checked;
}

}  // namespace cuesift::testing
