#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ocr/picture_reader.hpp"
#include "source/image_text_reading.hpp"

namespace cuesift {

// Reads pictures on several threads, each with its own reader, and hands the texts back in the
// order the pictures were given. The threads start with the first picture.
class ordered_reading final : public image_text_reading {
public:
    using reader_maker = std::function<std::unique_ptr<picture_reader>()>;

    ordered_reading(reader_maker make_reader, std::size_t thread_count, std::string settings);
    ~ordered_reading() override;
    ordered_reading(const ordered_reading&) = delete;
    ordered_reading& operator=(const ordered_reading&) = delete;

    void submit(subtitle_image image) override;
    std::size_t in_hand() const override { return slots_.size(); }
    bool full() const override { return slots_.size() >= 2 * thread_count_ + 2; }
    std::string take() override;
    void walked(double fraction) override;
    const std::string& settings() const override { return settings_; }

private:
    struct slot {
        subtitle_image image;
        std::string text;
        bool done = false;
    };

    void work();

    reader_maker make_reader_;
    std::size_t thread_count_;
    std::string settings_;
    std::mutex lock_;
    std::condition_variable changed_;
    // Changed in size by the owner's thread alone, under the lock.
    std::deque<slot> slots_;
    std::size_t first_index_ = 0;   // the index of slots_.front() among all pictures given
    std::size_t next_to_read_ = 0;  // the index of the next picture a thread takes up
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::vector<std::thread> threads_;
};

// The reading of a track's pictures with Tesseract on every core, in the track's language (see
// reading_language_for).
std::unique_ptr<image_text_reading> tesseract_reading(std::string_view track_language);

}  // namespace cuesift
