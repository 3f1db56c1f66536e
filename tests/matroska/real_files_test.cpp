// Walks real files: the fixtures made by mkvmerge and ffmpeg against the `mkvinfo -v` recording
// kept beside each, and every file of the corpus from other muxers for safety.

#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "file/mapped_file.hpp"
#include "matroska/document.hpp"
#include "matroska/frame_clock.hpp"
#include "matroska/segment_walk.hpp"

namespace matroska {
namespace {

using cuesift::mapped_file;

namespace fs = std::filesystem;

// The recording and the opened document are both reduced to this form, so whole vectors can be
// compared with one EXPECT_EQ.
struct recorded_track {
    std::uint64_t number = 0;
    std::uint64_t uid = 0;
    std::uint8_t type = 0;
    std::string codec_id;
    // Only the number of encodings is compared, since the recording is read for one line per
    // encoding and nothing inside it.
    std::size_t encodings = 0;
    friend bool operator==(const recorded_track&, const recorded_track&) = default;
};

struct recorded_frame {
    std::uint64_t track_number = 0;
    // Signed, because a recorded timestamp may carry a minus sign.
    std::int64_t timestamp_ns = 0;
    std::uint64_t offset = 0;  // of the payload in the file
    std::uint64_t size = 0;
    friend bool operator==(const recorded_frame&, const recorded_frame&) = default;
};

std::ostream& operator<<(std::ostream& out, const recorded_track& t) {
    // The cast matters: a std::uint8_t goes to a stream as a character, so type 1 would print as a
    // control character instead of a digit.
    return out << "{track " << t.number << " uid " << t.uid << " type " << int(t.type) << " "
               << t.codec_id << ", " << t.encodings << " encodings}";
}
std::ostream& operator<<(std::ostream& out, const recorded_frame& f) {
    return out << "{track " << f.track_number << " at " << f.timestamp_ns << " ns, offset "
               << f.offset << " size " << f.size << "}";
}

// Digits are read up to the first other character, so text after the number does no harm: " size "
// in "Frame at 4096 size 120" gives 120. A missing label throws, which fails the recording with a
// message naming the label.
std::uint64_t number_after(std::string_view line, std::string_view label) {
    const auto at = line.find(label);
    if (at == std::string_view::npos) throw std::runtime_error("no " + std::string(label));
    std::uint64_t value = 0;
    const char* first = line.data() + at + label.size();
    std::from_chars(first, line.data() + line.size(), value);
    return value;
}

// "[-]HH:MM:SS.nnnnnnnnn" after "timestamp ".
std::int64_t timestamp_after(std::string_view line) {
    const auto at = line.find("timestamp ");
    if (at == std::string_view::npos) throw std::runtime_error("no timestamp");
    std::string_view text = line.substr(at + 10);
    const bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    std::int64_t hours = 0, minutes = 0, seconds = 0, nanoseconds = 0;
    const char* p = text.data();
    const char* end = text.data() + text.size();
    // Each + 1 steps over the separator that stopped the previous number, a colon or the decimal
    // point.
    p = std::from_chars(p, end, hours).ptr + 1;
    p = std::from_chars(p, end, minutes).ptr + 1;
    p = std::from_chars(p, end, seconds).ptr + 1;
    std::from_chars(p, end, nanoseconds);
    // The digits after the point are taken directly as nanoseconds, which holds only when all nine
    // are written. For "-00:01:02.500000000" the seconds are (0 * 60 + 1) * 60 + 2 = 62, total is
    // 62500000000, and the result is -62500000000.
    const std::int64_t total = ((hours * 60 + minutes) * 60 + seconds) * 1000000000 + nanoseconds;
    return negative ? -total : total;
}

// Maps the words of the recording to the numbers a document reports as track type. An unlisted
// word throws, so a fixture with another kind of track needs a new line here first.
std::uint8_t track_type(std::string_view name) {
    if (name == "video") return 1;
    if (name == "audio") return 2;
    if (name == "subtitles") return 0x11;
    throw std::runtime_error("unknown track type " + std::string(name));
}

// The text between a label and the last " at " of the line.
std::string value_between(std::string_view line, std::string_view label) {
    // The label must be in the line; the callers have already matched it with starts_with.
    // Searching for " at " from the end keeps a value whole even if it contains that text itself.
    const auto start = line.find(label) + label.size();
    return std::string(line.substr(start, line.rfind(" at ") - start));
}

struct recording {
    std::vector<recorded_track> tracks;
    std::vector<recorded_frame> frames;
};

recording read_recording(const fs::path& path) {
    recording result;
    // Fields belong to the track line seen last. Calling back() on an empty vector would be
    // undefined, so a field that comes too early throws instead.
    const auto current_track = [&result]() -> recorded_track& {
        if (result.tracks.empty()) throw std::runtime_error("track field outside a track");
        return result.tracks.back();
    };
    std::ifstream in(path);
    std::string line;
    // These two carry over from a block line to the frame lines below it, so all frames of one
    // lace are recorded with the same track and timestamp.
    std::uint64_t block_track = 0;
    std::int64_t block_timestamp = 0;
    // Track lines are matched from their first character, indentation included, so a similar label
    // at another depth is passed over. Block and frame lines are searched for anywhere in the
    // line, because a Block lies deeper in the tree than a SimpleBlock.
    while (std::getline(in, line)) {
        const std::string_view l = line;
        if (l.starts_with("| + Track at ")) {
            result.tracks.emplace_back();
        } else if (l.starts_with("|  + Track number: ")) {
            current_track().number = number_after(l, "Track number: ");
        } else if (l.starts_with("|  + Track UID: ")) {
            current_track().uid = number_after(l, "Track UID: ");
        } else if (l.starts_with("|  + Track type: ")) {
            current_track().type = track_type(value_between(l, "Track type: "));
        } else if (l.starts_with("|  + Codec ID: ")) {
            current_track().codec_id = value_between(l, "Codec ID: ");
        } else if (l.starts_with("|   + Content encoding at ")) {
            ++current_track().encodings;
        } else if (l.find("+ Simple block: ") != std::string_view::npos ||
                   l.find("+ Block: ") != std::string_view::npos) {
            block_track = number_after(l, "track number ");
            block_timestamp = timestamp_after(l);
        } else if (l.find("+ Frame at ") != std::string_view::npos) {
            result.frames.push_back({block_track, block_timestamp, number_after(l, "Frame at "),
                                     number_after(l, " size ")});
        }
    }
    return result;
}

void compare_with_recording(const fs::path& recording_path) {
    const recording expected = read_recording(recording_path);
    // Without this, a recording in which no frame line was recognised could agree with a walk that
    // finds nothing.
    EXPECT_FALSE(expected.frames.empty());
    // The recording's name is the media file's name with two extensions added: "a.mkv.mkvinfo.txt"
    // becomes "a.mkv.mkvinfo" and then "a.mkv".
    fs::path media = recording_path;
    media.replace_extension();  // drop .txt
    media.replace_extension();  // drop .mkvinfo

    // Declared before the document, and so destroyed after it, because the document works on the
    // bytes of this mapping.
    const mapped_file file(media);
    document opened(file.bytes());
    std::vector<recorded_track> tracks;
    for (const auto& track : opened.tracks()) {
        tracks.push_back(
            {track.number, track.uid, track.type, track.codec_id, track.encodings.size()});
    }
    EXPECT_EQ(tracks, expected.tracks);

    std::vector<recorded_frame> frames;
    frame_clock clock(opened);
    segment_walk walk(opened.segment_data());
    frame each;
    while (walk.next(each)) {
        // The payload points into the mapping, so its distance from the start of the mapping is
        // the file offset that the recording gives.
        frames.push_back({each.track_number, clock.time_of(each).count(),
                          static_cast<std::uint64_t>(each.payload.data() - file.data()),
                          each.payload.size()});
    }
    EXPECT_EQ(frames, expected.frames);
}

TEST(real_files, fixtures_match_their_mkvinfo_recording) {
    std::vector<fs::path> recordings;
    // The folder may be absent or hold no recordings; both end in a skip, not a failure.
    if (fs::is_directory(CUESIFT_TEST_DATA)) {
        for (const auto& entry : fs::directory_iterator(CUESIFT_TEST_DATA)) {
            if (entry.path().string().ends_with(".mkvinfo.txt")) recordings.push_back(entry.path());
        }
    }
    if (recordings.empty()) GTEST_SKIP() << "no recordings in " << CUESIFT_TEST_DATA;
    for (const fs::path& recording_path : recordings) {
        SCOPED_TRACE(recording_path.filename().string());
        // Caught per recording, so one that can't be read or opened is reported under its own name
        // and the rest still run.
        try {
            compare_with_recording(recording_path);
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

// Damaged, cut and unusual files: the walk ends, and every frame lies inside the mapping.
TEST(real_files, corpus_walks_end_inside_the_mapping) {
    int walked = 0;
    for (const auto& entry : fs::directory_iterator(CUESIFT_WILD)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".mkv") && !name.ends_with(".webm")) continue;
        SCOPED_TRACE(name);
        // Mapping happens outside the try block: an exception here fails the test, unlike a
        // refusal by the document.
        const mapped_file file(entry.path());
        try {
            document opened(file.bytes());
            // Unreadable tracks are tolerated on their own, so the walk over the Segment is still
            // exercised for such a file.
            try {
                opened.tracks();
            } catch (const std::runtime_error&) {
            }
            // A lace yields at most 256 frames, and a block takes at least 4 bytes.
            const std::uint64_t most_frames = file.size() * 64 + 1;
            std::uint64_t frames = 0;
            frame_clock clock(opened);
            segment_walk walk(opened.segment_data());
            frame each;
            while (walk.next(each)) {
                const byte_span payload = each.payload;
                // ASSERT leaves the test at the first frame outside the mapping. Both ends are
                // checked, as a damaged size could push only the end out.
                ASSERT_GE(payload.data(), file.data());
                ASSERT_LE(payload.data() + payload.size(), file.data() + file.size());
                // A time that can't be computed must not end the walk; the frames after it still
                // need their bounds checked.
                try {
                    clock.time_of(each);
                } catch (const std::runtime_error&) {
                }
                // Turns an endless walk into a failure. At 256 / 4 = 64 frames per byte, a file of
                // 1000 bytes may give up to 64001.
                ASSERT_LE(++frames, most_frames);
            }
            // Reached only when the walk ran to its end, so refused files don't count and the
            // check after the loop fails if every file was refused.
            ++walked;
        } catch (const std::runtime_error&) {
            // Refused at opening: allowed, as long as nothing worse happens.
        }
    }
    EXPECT_GT(walked, 0);
}

}  // namespace
}  // namespace matroska
