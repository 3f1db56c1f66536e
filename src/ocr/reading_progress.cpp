#include "ocr/reading_progress.hpp"

#include <string>

#include "ocr/error_terminal.hpp"

namespace cuesift {
namespace {

// Often enough to look alive, seldom enough to cost nothing.
constexpr std::chrono::milliseconds redraw_interval{250};
// The start of the line and the erasure of what it held.
constexpr std::string_view clear_line = "\r\x1b[K";

}  // namespace

reading_progress& reading_progress::line() {
    static reading_progress progress;
    return progress;
}

reading_progress::reading_progress() : shown_(error_is_terminal()) {}

void reading_progress::begin_file() {
    if (readings_++ > 0) return;
    ++files_;
    file_start_ = std::chrono::steady_clock::now();
    fraction_ = 0;
}

void reading_progress::walked(double fraction) {
    fraction_ = fraction;
    if (!shown_) return;
    const auto now = std::chrono::steady_clock::now();
    if (drawn_ && now - drawn_at_ < redraw_interval) return;
    drawn_at_ = now;
    draw();
}

void reading_progress::draw() {
    std::string text(clear_line);
    text += "OCR: file " + std::to_string(files_) + ", " +
            std::to_string(read_.load(std::memory_order_relaxed)) + " subtitles read";
    // The pictures are read as fast as the file is walked, so the part walked tells the time.
    if (fraction_ > 0.02 && fraction_ < 1) {
        const std::chrono::duration<double> spent = drawn_at_ - file_start_;
        text += ", about " + std::to_string(static_cast<long>(spent.count() * (1 - fraction_) / fraction_) + 1) +
                " s left in this file";
    }
    write_error(text);
    drawn_ = true;
}

void reading_progress::end_file() {
    if (--readings_ > 0 || !drawn_) return;
    write_error(clear_line);
    drawn_ = false;
}

}  // namespace cuesift
