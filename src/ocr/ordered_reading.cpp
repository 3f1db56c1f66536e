/*
 * Turns pictures into texts on worker threads while keeping the order they were submitted in. A
 * submitted picture waits in a slot at the back of the queue, a worker reads it with the lock
 * released, and take waits for the front slot and removes it. One mutex and one condition variable
 * serve both sides, and the first exception of a worker reaches the owner through take.
 */
#include "ocr/ordered_reading.hpp"

#include <algorithm>
#include <utility>

#include "ocr/reading_language.hpp"
#include "ocr/reading_progress.hpp"
#include "ocr/tesseract_picture_reader.hpp"
#include "ocr/usable_cores.hpp"

namespace cuesift {

ordered_reading::ordered_reading(reader_maker make_reader, std::size_t thread_count,
                                 std::string settings)
    : make_reader_(std::move(make_reader)),
      thread_count_(std::max<std::size_t>(1, thread_count)),
      settings_(std::move(settings)) {
    reading_progress::line().begin_file();
}

ordered_reading::~ordered_reading() {
    reading_progress::line().end_file();
    {
        const std::lock_guard guard(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    // A picture being read is finished first; those still waiting are dropped.
    for (std::thread& thread : threads_) thread.join();
}

void ordered_reading::submit(subtitle_image image) {
    {
        const std::lock_guard guard(lock_);
        slots_.push_back({std::move(image), {}, false});
    }
    changed_.notify_all();
    if (threads_.empty()) {
        for (std::size_t i = 0; i < thread_count_; ++i) threads_.emplace_back([this] { work(); });
    }
}

std::string ordered_reading::take() {
    std::unique_lock guard(lock_);
    // Needs a picture in hand, as front() of an empty deque is undefined. A failure wins even over
    // a finished text and is never cleared.
    changed_.wait(guard, [this] { return slots_.front().done || failure_; });
    if (failure_) std::rethrow_exception(failure_);
    std::string text = std::move(slots_.front().text);
    slots_.pop_front();
    ++first_index_;
    return text;
}

void ordered_reading::walked(double fraction) { reading_progress::line().walked(fraction); }

void ordered_reading::work() {
    try {
        const std::unique_ptr<picture_reader> reader = make_reader_();
        std::unique_lock guard(lock_);
        while (true) {
            // Indexes count all pictures given: with 5 taken and 3 in hand, a next_to_read_ of 8
            // leaves nothing to take up.
            changed_.wait(guard, [this] {
                return stopping_ || next_to_read_ < first_index_ + slots_.size();
            });
            if (stopping_) return;
            // The slot stays in place while it is read: only done slots leave the front, and a
            // deque keeps its elements where they are as it grows at the back.
            slot& job = slots_[next_to_read_++ - first_index_];
            const subtitle_image image = std::move(job.image);
            guard.unlock();
            std::string text = reader->read(image);
            reading_progress::line().read_one();
            guard.lock();
            job.text = std::move(text);
            job.done = true;
            changed_.notify_all();
        }
    } catch (...) {
        // Unwinding has released the loop's lock by now, so locking again cannot deadlock.
        const std::lock_guard guard(lock_);
        if (!failure_) failure_ = std::current_exception();
        changed_.notify_all();
    }
}

std::unique_ptr<image_text_reading> tesseract_reading(std::string_view track_language) {
    reading_language language = reading_language_for(track_language);
    std::string name = language.name;
    return std::make_unique<ordered_reading>(
        [name] { return std::make_unique<tesseract_picture_reader>(name); },
        usable_cores(), std::move(language.settings));
}

}  // namespace cuesift
