#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace cuesift {

// The progress of text recognition, on one line of standard error when it is a terminal: the
// files read so far, the subtitles read, and about how long the file being read still takes.
// Nothing at all when standard error is not a terminal.
class reading_progress {
public:
    // The run's one line.
    static reading_progress& line();

    // A file's reading starts and ends; a file may have several tracks read at once.
    void begin_file();
    // How much of the file has been walked, 0 to 1; redraws the line now and then.
    void walked(double fraction);
    // From any thread.
    void read_one() { read_.fetch_add(1, std::memory_order_relaxed); }
    // Clears the line, so that what is printed next starts on a clean one.
    void end_file();

private:
    reading_progress();
    void draw();

    bool shown_;
    std::uint64_t files_ = 0;
    unsigned readings_ = 0;  // begun and not ended
    std::atomic<std::uint64_t> read_{0};
    std::chrono::steady_clock::time_point file_start_{};
    std::chrono::steady_clock::time_point drawn_at_{};
    double fraction_ = 0;
    bool drawn_ = false;
};

}  // namespace cuesift
