#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "file/access_advice.hpp"
#include "file/byte_span.hpp"
#include "file/piece_reader.hpp"
#include "source/image_text_reading.hpp"
#include "source/index_use.hpp"
#include "source/listed_track.hpp"
#include "source/subtitle_track.hpp"
#include "source/track_choice.hpp"

namespace cuesift {

// One subtitle as a source gives it: plain values, valid until the source moves on.
struct source_subtitle {
    const subtitle_track* track = nullptr;
    std::uint8_t lace_index = 0;  // its place in the block that stored it with others
    std::string_view text{};
};

// When a subtitle shows, and when it stops showing if the file says so.
struct subtitle_times {
    std::chrono::nanoseconds start{};
    std::optional<std::chrono::nanoseconds> end{};
};

// The subtitles of one file, of the tracks the run chose, in the order the file stores them.
class subtitle_source {
public:
    virtual ~subtitle_source() = default;

    // The next subtitle; false after the last. Throws when the file is found broken beyond going on.
    virtual bool next(source_subtitle& out) = 0;
    // The times of the subtitle `next` gave last. Asked only by actions that show times, since
    // working them out can fail on a damaged file where a count would not.
    virtual subtitle_times times() = 0;
    // Where unreadable bytes were passed over so far; nothing when none were.
    virtual std::optional<std::string> damage() const = 0;
    // Nothing when the subtitles are cheap to read again; otherwise they are worth keeping, and
    // this names every setting they depend on beyond the file itself (empty when none).
    virtual std::optional<std::string> kept_settings() const { return std::nullopt; }
};

// What a source reads a file through.
struct source_input {
    byte_span bytes;  // the whole file; the source reads only what it needs of it
    const access_advice& advice;
    piece_reader& reader;  // for scattered pieces of a big file
    std::string_view file_name;  // the file's final name as UTF-8, which may say a language
};

// What the run asks of every source.
struct source_options {
    index_use index = index_use::when_complete;
    track_choice tracks;
    // The encoding of subtitle files that are not UTF-8, as the user names it; empty: detected.
    std::string subtitle_encoding;
    // Reads the text of image subtitles (--ocr); none: image subtitles are not searched.
    image_text_reader_maker read_image_text = nullptr;
};

// One kind of file that holds subtitles: whether a file is of this kind, from its first bytes,
// the source of its subtitles, and its tracks as --list-tracks tells them, each with what a search
// under the same options does with it. Opening and listing check the rest and throw what is
// wrong.
struct source_kind {
    bool (*claims)(byte_span first_bytes);
    std::unique_ptr<subtitle_source> (*open)(const source_input& input,
                                             const source_options& options);
    void (*list_tracks)(const source_input& input, const source_options& options,
                        const track_lister& each);
};

}  // namespace cuesift
