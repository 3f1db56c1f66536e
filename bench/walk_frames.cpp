// Walks every frame of one file, looking up each one's track and payload, as the per-file search
// does. The file comes from CUESIFT_BENCH_FILE or the first argument left after the benchmark's
// own options:  walk_frames big.mkv   or   CUESIFT_BENCH_FILE=big.mkv walk_frames
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <unordered_map>

#include "file/mapped_file.hpp"
#include "matroska/document.hpp"
#include "matroska/segment_walk.hpp"

namespace {

// Set by main before the benchmark runs, since walk_frames is given nothing but the state.
std::filesystem::path bench_file;

void walk_frames(benchmark::State& state) {
    // Mapped once, ahead of the timed loop, so the passes do not measure the mapping call.
    const cuesift::mapped_file file(bench_file);
    std::uint64_t frames = 0;
    for (auto _ : state) {
        matroska::document opened(file.bytes());
        // The pointers lead into the tracks of `opened`, so the map must not outlive it. Both are
        // rebuilt in each pass, and their cost is part of the measurement. Of two tracks with one
        // number, the later wins.
        std::unordered_map<std::uint64_t, const matroska::document_track*> tracks;
        for (const auto& track : opened.tracks()) tracks.insert_or_assign(track.number, &track);
        std::uint64_t payload_bytes = 0;
        matroska::segment_walk walk(opened.segment_data());
        matroska::frame each;
        while (walk.next(each)) {
            const auto track = tracks.find(each.track_number);
            benchmark::DoNotOptimize(track);
            payload_bytes += each.payload.size();
            ++frames;
        }
        benchmark::DoNotOptimize(payload_bytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(file.size() * state.iterations()));
    // `frames` runs on over all passes: 3 passes over 1000 frames leave 3000, so the division
    // gives 1000 per pass, while the rate below needs the undivided 3000.
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames) / state.iterations());
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before the test of argc: it takes the library's options out of argv, and one
    // left there would be opened as the file.
    benchmark::Initialize(&argc, argv);
    if (argc > 1) {
        bench_file = argv[1];
    } else if (const char* from_environment = std::getenv("CUESIFT_BENCH_FILE")) {
        bench_file = from_environment;
    } else {
        std::cerr << "usage: walk_frames [benchmark options] FILE (or set CUESIFT_BENCH_FILE)\n";
        return 2;
    }
    benchmark::RegisterBenchmark("walk_frames", walk_frames)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
