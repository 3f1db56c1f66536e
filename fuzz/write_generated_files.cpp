// Writes the indexed file each input of the differential target stands for, so that the other
// targets are seeded with files that take the index path:
//   write_generated_files <output folder> <input>...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/indexed_file_generator.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: write_generated_files <output folder> <input>...\n");
        return 2;
    }
    const std::filesystem::path output = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path input = argv[i];
        std::ifstream in(input, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        const std::vector<std::uint8_t> file =
            cuesift::fuzzing::generated_indexed_file(bytes.data(), bytes.size());
        std::ofstream out(output / (input.filename().string() + ".mkv"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        if (!out.flush()) return 1;
    }
    return 0;
}
