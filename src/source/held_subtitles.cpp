/*
 * Gathers all of a file's subtitles first, then gives them in one merged order. The add calls
 * store texts and hand pictures to their track's reading, finish() drains the readings and fills
 * merged_, and next() and times() step through it by given_. The calls must come in that order,
 * since merged_ is empty until finish().
 */
#include "source/held_subtitles.hpp"

#include <cstdint>
#include <utility>

namespace cuesift {

std::size_t held_subtitles::add_image_track(const subtitle_track& track,
                                            std::unique_ptr<image_text_reading> reading) {
    // Copied before the reading is moved away, and needed by settings() once finish() has
    // destroyed it.
    std::string settings = reading->settings();
    image_tracks_.push_back({&track, std::move(reading), std::move(settings), {}, 0});
    return image_tracks_.size() - 1;
}

void held_subtitles::add_text(const subtitle_track& track, std::uint8_t lace_index,
                              std::string_view text, const subtitle_times& times,
                              std::exception_ptr time_failure) {
    texts_.push_back({&track, lace_index, std::string(text), times, std::move(time_failure)});
}

void held_subtitles::add_image(std::size_t track_index, image_subtitle picture) {
    image_track& track = image_tracks_[track_index];
    // Stored without text before its picture is submitted, so that the place exists when
    // take_text() comes to fill it.
    track.subtitles.push_back({track.track, 0, {}, {picture.start, picture.end}, nullptr});
    // A full reading first gives back a text, so that pictures in hand stay few.
    while (track.reading->full()) take_text(track);
    track.reading->submit(std::move(picture.image));
}

void held_subtitles::add_images(std::size_t track_index, std::vector<image_subtitle>& pictures) {
    for (image_subtitle& picture : pictures) add_image(track_index, std::move(picture));
    pictures.clear();
}

void held_subtitles::take_text(image_track& track) {
    // Texts come back in the order submitted, so the count alone finds the owner: with three
    // pictures submitted and one text taken, the next goes to index 1. The right side is evaluated
    // first, so a take() that throws leaves the count unchanged.
    track.subtitles[track.texts_taken++].text = track.reading->take();
}

void held_subtitles::walked_to(byte_span file, const std::uint8_t* at) {
    // Compared as integers because `at` may point into another buffer, where ordering or
    // subtracting the pointers themselves has no defined meaning.
    const auto start = reinterpret_cast<std::uintptr_t>(file.data());
    const auto place = reinterpret_cast<std::uintptr_t>(at);
    if (image_tracks_.empty() || file.empty() || place < start || place - start > file.size()) return;
    // Byte 250 of 1000 gives 0.25, and the very end gives 1. Only the first image track's reading
    // is told.
    image_tracks_.front().reading->walked(static_cast<double>(place - start) /
                                          static_cast<double>(file.size()));
}

void held_subtitles::finish() {
    for (image_track& track : image_tracks_) {
        while (track.reading->in_hand() > 0) take_text(track);
        // Its threads and engines are not needed while the subtitles are given.
        track.reading.reset();
    }
    // The text subtitles keep their file order; an image subtitle goes before the first of them
    // (and of the other image tracks' subtitles) that starts after it.
    std::vector<std::size_t> next_of_track(image_tracks_.size(), 0);
    std::size_t next_text = 0;
    merged_.reserve(texts_.size());
    while (true) {
        image_track* earliest = nullptr;
        std::size_t* earliest_next = nullptr;
        for (std::size_t i = 0; i < image_tracks_.size(); ++i) {
            image_track& track = image_tracks_[i];
            if (next_of_track[i] == track.subtitles.size()) continue;
            // The comparison is strict, so of two image tracks with equal starts the one added
            // first goes first.
            if (!earliest || track.subtitles[next_of_track[i]].times.start <
                                 earliest->subtitles[*earliest_next].times.start) {
                earliest = &track;
                earliest_next = &next_of_track[i];
            }
        }
        const bool texts_left = next_text < texts_.size();
        if (!earliest && !texts_left) break;
        // Strict again, so a text goes before a picture that starts with it. Texts at 1 s and 5 s
        // with pictures at 1 s and 3 s come out as text 1, picture 1, picture 3, text 5.
        if (earliest && (!texts_left || earliest->subtitles[*earliest_next].times.start <
                                            texts_[next_text].times.start)) {
            merged_.push_back(std::move(earliest->subtitles[(*earliest_next)++]));
        } else {
            merged_.push_back(std::move(texts_[next_text++]));
        }
    }
    texts_.clear();
    for (image_track& track : image_tracks_) track.subtitles.clear();
}

bool held_subtitles::next(source_subtitle& out) {
    if (given_ == merged_.size()) return false;
    const held& subtitle = merged_[given_++];
    out = {subtitle.track, subtitle.lace_index, subtitle.text};
    return true;
}

subtitle_times held_subtitles::times() const {
    // This is the subtitle next() gave last, so next() must have returned true before; with given_
    // at 0 the index would wrap around.
    const held& subtitle = merged_[given_ - 1];
    if (subtitle.time_failure) std::rethrow_exception(subtitle.time_failure);
    return subtitle.times;
}

std::string held_subtitles::settings() const {
    std::string settings;
    for (const image_track& track : image_tracks_) {
        if (!settings.empty()) settings += "; ";
        // Tracks appear in the order they were added, as in "track 3: A; track 5: B".
        settings += "track " + std::to_string(track.track->number) + ": " + track.settings;
    }
    return settings;
}

std::optional<std::string> with_damaged_pictures(std::optional<std::string> warning,
                                                 std::uint64_t damaged_parts) {
    if (damaged_parts == 0) return warning;
    std::string pictures =
        "passed over " + std::to_string(damaged_parts) + " damaged parts of image subtitles";
    return warning ? *warning + "; " + pictures : pictures;
}

}  // namespace cuesift
