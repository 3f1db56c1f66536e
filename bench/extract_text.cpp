// Cost of turning one typical subtitle frame into text, per codec.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "extract/ass_text_extractor.hpp"
#include "extract/srt_text_extractor.hpp"
#include "extract/webm_webvtt_text_extractor.hpp"
#include "extract/webvtt_text_extractor.hpp"

namespace {

cuesift::byte_span span_of(std::string_view bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

void run(benchmark::State& state, const cuesift::subtitle_text_extractor& extractor,
         std::string_view payload) {
    // One text for every call, as the search keeps one for every frame.
    std::string text;
    for (auto _ : state) {
        extractor.extract(span_of(payload), text);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * payload.size()));
}

// A 60-byte dialogue event with two override blocks and a hard break.
void ass_event(benchmark::State& state) {
    run(state, cuesift::ass_text_extractor(),
        "12,0,Default,,0,0,0,,{\\i1}Where are{\\i0} you\\Ngoing?");
}
BENCHMARK(ass_event);

// A sign with a vector drawing between \p1 and \p0.
void ass_drawing_event(benchmark::State& state) {
    run(state, cuesift::ass_text_extractor(),
        "5,0,Sign,,0,0,0,,{\\an7\\pos(10,10)\\p1}m 0 0 l 100 0 100 100 0 100{\\p0}Exit");
}
BENCHMARK(ass_drawing_event);

// One megabyte of drawing blocks in a single event: every \p1 block either waits for a p0 that
// never comes or is closed by one, so any rescan to the event's end per block shows at once.
std::string megabyte_of_drawings(std::string_view block) {
    std::string payload = "5,0,Sign,,0,0,0,,";
    while (payload.size() < (std::size_t{1} << 20)) payload.append(block);
    return payload;
}

void ass_megabyte_unclosed_drawings(benchmark::State& state) {
    static const std::string payload = megabyte_of_drawings("{\\p1}m 0 0 l 100 0 100 100 0 100");
    run(state, cuesift::ass_text_extractor(), payload);
}
BENCHMARK(ass_megabyte_unclosed_drawings)->Unit(benchmark::kMillisecond);

void ass_megabyte_closed_drawings(benchmark::State& state) {
    static const std::string payload =
        megabyte_of_drawings("{\\p1}m 0 0 l 100 0 100 100 0 100{\\p0}");
    run(state, cuesift::ass_text_extractor(), payload);
}
BENCHMARK(ass_megabyte_closed_drawings)->Unit(benchmark::kMillisecond);

// A two-line cue with italics.
void srt_cue(benchmark::State& state) {
    run(state, cuesift::srt_text_extractor(), "<i>Where are you going?</i>\r\n- Home, I think.");
}
BENCHMARK(srt_cue);

// A voiced cue with a no-break space over two lines.
void webvtt_cue(benchmark::State& state) {
    run(state, cuesift::webvtt_text_extractor(),
        "<v Bob>Where are you&nbsp;going?</v>\nHome, I think.");
}
BENCHMARK(webvtt_cue);

// The same cue as ffmpeg stores it in WebM, after its identifier and settings lines.
void webm_webvtt_block(benchmark::State& state) {
    run(state, cuesift::webm_webvtt_text_extractor(),
        "intro-1\nalign:start position:10%\n<v Bob>Where are you&nbsp;going?</v>\nHome, I think.");
}
BENCHMARK(webm_webvtt_block);

}  // namespace

BENCHMARK_MAIN();
