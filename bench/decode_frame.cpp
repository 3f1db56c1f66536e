// Cost of decoding one typical subtitle frame of a compressed track, before its text is extracted.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "matroska/frame_decoder.hpp"

namespace {

// A 60-byte dialogue event, as mkvmerge stores it in an ASS track.
constexpr std::string_view event = "12,0,Default,,0,0,0,,{\\i1}Where are{\\i0} you\\Ngoing?";

std::vector<std::uint8_t> zlib_of(std::string_view text) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::vector<std::uint8_t> out(size);
    compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()),
              static_cast<uLong>(text.size()), Z_BEST_COMPRESSION);
    out.resize(size);
    return out;
}

void run(benchmark::State& state, const matroska::track_decoding& decoding,
         const std::vector<std::uint8_t>& stored) {
    // Millions of frames, far past one file's budget.
    matroska::frame_decoder decoder(std::numeric_limits<std::uint64_t>::max());
    for (auto _ : state) {
        benchmark::DoNotOptimize(decoder.decode(decoding, {stored.data(), stored.size()}));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * event.size()));
}

// mkvmerge --compression 0:zlib: a ContentEncoding with every field at its default.
void zlib_event(benchmark::State& state) {
    run(state, *matroska::decoding_for({matroska::content_encoding{}}), zlib_of(event));
}
BENCHMARK(zlib_event);

// The event's common prefix stripped, the rest stored as it is.
void header_stripped_event(benchmark::State& state) {
    matroska::content_encoding stripping;
    stripping.compression_algorithm = 3;
    stripping.compression_settings.assign(event.begin(), event.begin() + 21);
    const std::vector<std::uint8_t> rest(event.begin() + 21, event.end());
    run(state, *matroska::decoding_for({stripping}), rest);
}
BENCHMARK(header_stripped_event);

}  // namespace

BENCHMARK_MAIN();
