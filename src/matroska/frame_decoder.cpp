/*
 * Turns a track's content encodings into a list of undo steps, then runs stored frames through it.
 * decoding_for does the checking and merging once, so decode only has to follow the steps, passing
 * each one's output to the next through two alternating buffers. The decoder's budget carries over
 * from frame to frame, so the frames decoded earlier affect how much a later one may produce.
 */
#include "matroska/frame_decoder.hpp"

#include <algorithm>
#include <string>

namespace matroska {

namespace {

constexpr std::uint64_t scope_every_frame = 1;
constexpr std::uint64_t type_compression = 0;
constexpr std::uint64_t algorithm_zlib = 0;
constexpr std::uint64_t algorithm_header_stripping = 3;

// Nothing when the frame would pass `most` bytes.
std::optional<byte_span> restore_header(const std::vector<std::uint8_t>& header, byte_span stripped,
                                        std::vector<std::uint8_t>& buffer, std::uint64_t most) {
    const std::uint64_t size = header.size() + stripped.size();
    if (size > most) return std::nullopt;
    // The buffer only grows, so it may hold leftovers of a longer frame; the returned view carries
    // the real size.
    if (buffer.size() < size) buffer.resize(size);
    std::copy(header.begin(), header.end(), buffer.begin());
    std::copy_n(stripped.data(), stripped.size(), buffer.begin() + header.size());
    return byte_span{buffer.data(), size};
}

}  // namespace

std::optional<track_decoding> decoding_for(const std::vector<content_encoding>& encodings) {
    std::vector<const content_encoding*> undo_order;
    for (const content_encoding& encoding : encodings) undo_order.push_back(&encoding);
    // Stable, so encodings with equal order values are undone in stored order.
    std::stable_sort(undo_order.begin(), undo_order.end(),
                     [](const content_encoding* a, const content_encoding* b) {
                         return a->order > b->order;
                     });

    track_decoding steps;
    for (const content_encoding* encoding : undo_order) {
        // The scope must be exactly 1: a value of 3, frames plus CodecPrivate, is refused as well.
        if (encoding->type != type_compression || encoding->encryption_stored ||
            encoding->scope != scope_every_frame) {
            return std::nullopt;
        }
        if (encoding->compression_algorithm == algorithm_zlib) {
            steps.push_back({.inflate = true});
        } else if (encoding->compression_algorithm == algorithm_header_stripping) {
            const std::vector<std::uint8_t>& header = encoding->compression_settings;
            if (header.empty()) continue;
            // A new step is needed only at the start or after an inflate; otherwise this header
            // joins the one before.
            if (steps.empty() || steps.back().inflate) steps.push_back({});
            // Undone after the header before it, this one goes in front of that one.
            std::vector<std::uint8_t>& restored = steps.back().header;
            // Header 01 02 undone first and 03 next merge into 03 01 02.
            restored.insert(restored.begin(), header.begin(), header.end());
            // Checked on the merged header, so several short ones can pass the limit together.
            if (restored.size() > restored_header_limit) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return steps;
}

byte_span frame_decoder::decode(const track_decoding& decoding, byte_span stored) {
    // Frames with nothing to undo neither earn nor spend budget.
    if (decoding.empty()) return stored;
    // Saturating: a budget past what any file can spend is as good as any larger one.
    const std::uint64_t earned = stored.size() * decoded_per_stored_byte;
    // A stored frame of 100 bytes earns 3200. The test subtracts so that it cannot overflow
    // itself.
    budget_left_ = earned > UINT64_MAX - budget_left_ ? UINT64_MAX : budget_left_ + earned;
    byte_span bytes = stored;
    for (std::size_t i = 0; i < decoding.size(); ++i) {
        // The input of every step after the first lies in the other buffer; writing into the same
        // one could overwrite or reallocate the bytes being read.
        std::vector<std::uint8_t>& buffer = buffers_[i % 2];
        const decoding_step& step = decoding[i];
        // A step stops where the budget ends, so that no frame decodes past it.
        const std::optional<byte_span> decoded =
            step.inflate ? inflater_.inflate(bytes, buffer, budget_left_)
                         : restore_header(step.header, bytes, buffer, budget_left_);
        if (!decoded) {
            // With at least inflated_frame_limit left in the budget, the limit for a single frame
            // was the tighter one, so the message names that.
            if (step.inflate && budget_left_ >= inflated_frame_limit) {
                throw decompression_failure(
                    "more than " + std::to_string(inflated_frame_limit >> 20) + " MiB once inflated");
            }
            throw decompression_failure("the file's frames decode to more than " +
                                        std::to_string(floor_ >> 20) + " MiB and " +
                                        std::to_string(decoded_per_stored_byte) +
                                        " bytes for each byte stored");
        }
        bytes = *decoded;
        // Intermediate results are charged too: steps giving 100 and then 300 bytes cost 400.
        budget_left_ -= bytes.size();
    }
    return bytes;
}

}  // namespace matroska
