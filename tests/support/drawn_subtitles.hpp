#pragma once

// The picture subtitle fixtures of tests/data/image (scripts/make_image_subtitle_fixtures.py):
// what the script says it drew, the frames of the Matroska file it muxed, and the counts of a
// decoded picture to compare with the drawing.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "file/mapped_file.hpp"
#include "image/subtitle_image.hpp"
#include "matroska/document.hpp"
#include "matroska/frame_clock.hpp"
#include "matroska/frame_decoder.hpp"
#include "matroska/segment_walk.hpp"

namespace drawn_subtitles {

inline const std::filesystem::path folder = std::filesystem::path(CUESIFT_TEST_DATA) / "image";

// A rectangle on the video: x, y, width, height.
using rectangle = std::array<std::uint32_t, 4>;

struct drawn {
    std::string name;  // the case it shows, where the script named one
    double start_ms = 0;
    std::optional<double> end_ms;  // none: the end is the block's duration
    std::vector<std::string> lines;
    std::string text;
    rectangle box{};  // the smallest one holding every object as it shows
    std::vector<rectangle> objects;
    std::uint64_t ink = 0;    // pixels not fully transparent
    std::uint64_t light = 0;  // of those, the ones of luma 128 and over
    std::uint32_t max_alpha = 0;
};

struct drawn_set {
    std::uint32_t width = 0, height = 0;
    std::vector<drawn> subtitles;
};

// name.json beside the fixtures.
inline drawn_set read_drawn(const std::string& name) {
    std::ifstream in(folder / (name + ".json"));
    if (!in) throw std::runtime_error("cannot open " + name + ".json");
    const nlohmann::json document = nlohmann::json::parse(in);
    drawn_set set{document.at("width"), document.at("height"), {}};
    for (const auto& s : document.at("subtitles")) {
        drawn d;
        d.name = s.value("case", "");
        d.start_ms = s.at("start_ms");
        if (!s.at("end_ms").is_null()) d.end_ms = s.at("end_ms").get<double>();
        d.lines = s.at("lines").get<std::vector<std::string>>();
        d.text = s.at("text");
        d.box = s.at("box").get<rectangle>();
        d.objects = s.at("objects").get<std::vector<rectangle>>();
        d.ink = s.at("ink");
        d.light = s.at("light");
        d.max_alpha = s.at("max_alpha");
        set.subtitles.push_back(std::move(d));
    }
    return set;
}

// A frame of the fixture's one track, decoded, with its time and its block's duration.
struct stored_frame {
    std::vector<std::uint8_t> payload;
    std::chrono::nanoseconds time{};
    std::optional<std::chrono::nanoseconds> duration;
};

struct stored_track {
    std::string codec_id;
    std::vector<std::uint8_t> codec_private;
    std::vector<stored_frame> frames;
};

inline stored_track read_track(const std::filesystem::path& path) {
    const cuesift::mapped_file file(path);
    matroska::document document(file.bytes());
    const matroska::document_track& track = document.tracks().at(0);
    stored_track out{track.codec_id, track.codec_private, {}};
    const auto decoding = matroska::decoding_for(track.encodings).value();
    matroska::frame_clock clock(document);
    matroska::frame_decoder decoder;
    matroska::segment_walk walk(document.segment_data());
    matroska::frame frame;
    while (walk.next(frame)) {
        const cuesift::byte_span payload = decoder.decode(decoding, frame.payload);
        out.frames.push_back({{payload.data(), payload.data() + payload.size()},
                              clock.time_of(frame), clock.duration_of(frame)});
    }
    return out;
}

// The whole file's bytes.
inline std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
    const cuesift::mapped_file file(path);
    return {file.data(), file.data() + file.size()};
}

// A decoded picture's counts, in the drawing's terms.
struct counts {
    std::uint64_t ink = 0, light = 0;
    std::uint32_t max_alpha = 0;
};

inline counts count(const cuesift::subtitle_image& image) {
    counts c;
    for (std::size_t i = 0; i < image.alpha.size(); ++i) {
        if (image.alpha[i] == 0) continue;
        ++c.ink;
        if (image.luma[i] >= 128) ++c.light;
        c.max_alpha = std::max<std::uint32_t>(c.max_alpha, image.alpha[i]);
    }
    return c;
}

// Where a decoded picture's ink lies against the objects as placed (the box's top left is the
// picture's): inside each object's rectangle, and outside all of them.
struct ink_places {
    std::vector<std::uint64_t> inside;
    std::uint64_t outside = 0;
};

inline ink_places place_ink(const cuesift::subtitle_image& image, const drawn& d) {
    ink_places places{std::vector<std::uint64_t>(d.objects.size()), 0};
    for (std::uint32_t y = 0; y < image.height; ++y) {
        for (std::uint32_t x = 0; x < image.width; ++x) {
            if (image.alpha[std::size_t{y} * image.width + x] == 0) continue;
            const std::uint32_t vx = x + d.box[0], vy = y + d.box[1];
            bool inside = false;
            for (std::size_t i = 0; i < d.objects.size(); ++i) {
                const rectangle& r = d.objects[i];
                if (vx >= r[0] && vx < r[0] + r[2] && vy >= r[1] && vy < r[1] + r[3]) {
                    ++places.inside[i];
                    inside = true;
                }
            }
            if (!inside) ++places.outside;
        }
    }
    return places;
}

inline std::chrono::nanoseconds milliseconds(double ms) {
    return std::chrono::nanoseconds{static_cast<std::int64_t>(ms * 1e6)};
}

// Each decoded subtitle against what the fixture script drew: times, the box, the counts of its
// pixels, and its ink inside the objects as they were placed.
inline void expect_drawn(const std::vector<cuesift::image_subtitle>& decoded, const drawn_set& set,
                         std::chrono::nanoseconds tolerance) {
    ASSERT_EQ(decoded.size(), set.subtitles.size());
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        const cuesift::image_subtitle& got = decoded[i];
        const drawn& want = set.subtitles[i];
        SCOPED_TRACE(want.name + ": " + want.text);
        EXPECT_LE(abs(got.start - milliseconds(want.start_ms)), tolerance);
        if (want.end_ms) {
            ASSERT_TRUE(got.end);
            EXPECT_LE(abs(*got.end - milliseconds(*want.end_ms)), tolerance);
        }
        EXPECT_EQ(got.image.width, want.box[2]);
        EXPECT_EQ(got.image.height, want.box[3]);
        ASSERT_EQ(got.image.luma.size(), std::size_t{got.image.width} * got.image.height);
        ASSERT_EQ(got.image.alpha.size(), got.image.luma.size());
        const auto counts = count(got.image);
        EXPECT_EQ(counts.ink, want.ink);
        EXPECT_EQ(counts.light, want.light);
        EXPECT_EQ(counts.max_alpha, want.max_alpha);
        const auto places = place_ink(got.image, want);
        EXPECT_EQ(places.outside, 0u);
        for (const std::uint64_t inside : places.inside) EXPECT_GT(inside, 0u);
    }
}

}  // namespace drawn_subtitles
