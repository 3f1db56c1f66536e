/*
 * Feeds at most the first 4 MiB of a text to a uchardet detector, closes the input and returns the
 * charset name it reports.
 */
#include "subtitle_file/encoding_detection.hpp"

#include <uchardet/uchardet.h>

#include <algorithm>
#include <memory>
#include <new>

namespace subtitle_file {

std::string detected_encoding(std::string_view bytes) {
    constexpr std::size_t looked_at = std::size_t{4} << 20;
    const std::unique_ptr<uchardet, decltype(&uchardet_delete)> detector(uchardet_new(),
                                                                          uchardet_delete);
    if (!detector) throw std::bad_alloc();
    uchardet_handle_data(detector.get(), bytes.data(), std::min(bytes.size(), looked_at));
    uchardet_data_end(detector.get());
    // The name belongs to the detector, so it is copied into the string before the detector is
    // deleted.
    return uchardet_get_charset(detector.get());
}

}  // namespace subtitle_file
