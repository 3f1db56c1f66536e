/*
 * Passes the words from program_arguments to run in the shape of argv: writable pointers into
 * strings that outlive the call, then a null.
 */
#include <string>
#include <vector>

#include "driver/entry_point.hpp"
#include "driver/platform.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> words = cuesift::program_arguments(argc, argv);
    std::vector<char*> word_pointers;
    for (std::string& word : words) word_pointers.push_back(word.data());
    word_pointers.push_back(nullptr);
    return cuesift::run(static_cast<int>(words.size()), word_pointers.data());
}
