/*
 * Walks one moof box and yields its samples one by one, each with its file offset, size, time and
 * duration. next drives the walk: it uses up the samples of the current trun, then looks at the
 * next child of the current traf, then at the next traf. data_end_ runs on from run to run and
 * from traf to traf, and the decode time runs on in the track's record, so boxes must be taken in
 * stored order.
 */
#include "mp4/fragment_samples.hpp"

#include <stdexcept>

#include "mp4/box_types.hpp"

namespace mp4 {
namespace {

// tfhd's flags
constexpr std::uint32_t base_data_offset_present = 0x1;
constexpr std::uint32_t sample_description_index_present = 0x2;
constexpr std::uint32_t default_sample_duration_present = 0x8;
constexpr std::uint32_t default_sample_size_present = 0x10;
constexpr std::uint32_t default_sample_flags_present = 0x20;
constexpr std::uint32_t default_base_is_moof = 0x20000;

// trun's flags
constexpr std::uint32_t data_offset_present = 0x1;
constexpr std::uint32_t first_sample_flags_present = 0x4;
constexpr std::uint32_t sample_duration_present = 0x100;
constexpr std::uint32_t sample_size_present = 0x200;
constexpr std::uint32_t sample_flags_present = 0x400;
constexpr std::uint32_t sample_composition_time_offset_present = 0x800;

}  // namespace

fragment_samples::fragment_samples(byte_span moof, std::uint64_t moof_offset,
                                   std::vector<fragmented_track>& tracks, std::uint64_t file_size)
    : tracks_(tracks), moof_offset_(moof_offset), file_size_(file_size), trafs_(moof),
      data_end_(moof_offset) {}

void fragment_samples::start_traf(byte_span traf) {
    const std::optional<byte_span> tfhd = find_child(traf, box_type::tfhd);
    if (!tfhd) throw std::runtime_error("MP4 box 'traf' has no 'tfhd' box");
    field_reader fields(*tfhd, box_type::tfhd);
    std::uint32_t flags = 0;
    fields.version_and_flags(flags);
    const std::uint32_t id = fields.u32();
    // An id not in the list leaves track_ at tracks_.size(), which marks a track not asked for.
    // Its runs are still walked, because the next traf may start where their data ends.
    track_ = 0;
    while (track_ < tracks_.size() && tracks_[track_].id != id) ++track_;
    const fragment_defaults defaults =
        track_ < tracks_.size() ? tracks_[track_].defaults : fragment_defaults{};
    // An explicit offset wins; otherwise the data is counted from the start of the moof, or, for a
    // later traf without the flag, from the end of the previous traf's data.
    if (flags & base_data_offset_present) {
        base_offset_ = fields.u64();
    } else if ((flags & default_base_is_moof) || first_traf_) {
        base_offset_ = moof_offset_;
    } else {
        base_offset_ = data_end_;
    }
    // The optional fields follow one another in this order, so an unused one must still be skipped
    // for the next read to land on its own field.
    if (flags & sample_description_index_present) fields.skip(4);
    default_duration_ = (flags & default_sample_duration_present) ? fields.u32() : defaults.duration;
    default_size_ = (flags & default_sample_size_present) ? fields.u32() : defaults.size;
    if (flags & default_sample_flags_present) fields.skip(4);

    local_decode_time_ = 0;
    // Times of a track not asked for are counted in a local that is reset for each traf. The
    // pointer is good only while the tracks vector does not reallocate.
    decode_time_ = track_ < tracks_.size() ? &tracks_[track_].next_decode_time : &local_decode_time_;
    traf_children_ = child_boxes(traf);
    first_traf_ = false;
    first_trun_ = true;
}

void fragment_samples::start_trun(byte_span trun) {
    entries_ = field_reader(trun, box_type::trun);
    version_ = entries_.version_and_flags(flags_);
    samples_left_ = entries_.u32();
    // A run without its own offset continues where the previous one ended; only the first starts
    // at the base.
    data_end_ = first_trun_ ? base_offset_ : data_end_;
    if (flags_ & data_offset_present) {
        // The stored offset is signed and widened before the unsigned sum, so it can point
        // backwards: base 1000 with 0xFFFFFF9C, which is -100, gives 900.
        data_end_ = base_offset_ + static_cast<std::uint64_t>(static_cast<std::int64_t>(
                                       static_cast<std::int32_t>(entries_.u32())));
    }
    if (flags_ & first_sample_flags_present) entries_.skip(4);
    first_trun_ = false;

    // Each field present adds 4 bytes to every sample's entry: duration and size together make 8,
    // so 100 samples need 800 bytes. Checking that here refuses a short run before its first
    // sample is given out.
    unsigned entry_size = 0;
    for (std::uint32_t field : {sample_duration_present, sample_size_present, sample_flags_present,
                                sample_composition_time_offset_present}) {
        if (flags_ & field) entry_size += 4;
    }
    if (entry_size != 0) {
        if (!entries_.holds(samples_left_, entry_size)) {
            throw std::runtime_error("MP4 box 'trun' counts more samples than it holds");
        }
        return;
    }
    // Samples told by the defaults alone: those of a track not asked for, or of no bytes (which
    // hold nothing), are passed over at once; the others each take their own bytes of the file.
    if (default_size_ == 0 || track_ == tracks_.size()) {
        *decode_time_ += static_cast<std::uint64_t>(samples_left_) * default_duration_;
        data_end_ += static_cast<std::uint64_t>(samples_left_) * default_size_;
        samples_left_ = 0;
    } else if (samples_left_ > file_size_ / default_size_) {
        // The division is by a size that is not zero here. Samples of 100 bytes in a file of 5000
        // can number 50 at most, which bounds how long next goes on for a run without entries.
        throw std::runtime_error("MP4 box 'trun' counts more samples than the file holds");
    }
}

bool fragment_samples::next(std::size_t& track, sample& out) {
    for (;;) {
        if (samples_left_ > 0) {
            --samples_left_;
            out.duration = (flags_ & sample_duration_present) ? entries_.u32() : default_duration_;
            out.size = (flags_ & sample_size_present) ? entries_.u32() : default_size_;
            if (flags_ & sample_flags_present) entries_.skip(4);
            std::int64_t composition_offset = 0;
            if (flags_ & sample_composition_time_offset_present) {
                const std::uint32_t stored = entries_.u32();
                // Version 0 stores the offset unsigned, other versions signed: 0xFFFFFFFF is
                // 4294967295 or -1.
                composition_offset = version_ == 0 ? static_cast<std::int64_t>(stored)
                                                   : static_cast<std::int32_t>(stored);
            }
            out.offset = data_end_;
            // Added as unsigned, where a negative offset wraps to the right result: 3000 and -1
            // give 2999.
            out.time = static_cast<std::int64_t>(*decode_time_ + static_cast<std::uint64_t>(composition_offset));
            data_end_ += out.size;
            *decode_time_ += out.duration;
            // Passed over only after the position and time have moved on, as later runs depend on
            // them.
            if (track_ == tracks_.size()) continue;
            track = track_;
            return true;
        }
        box child;
        if (traf_children_.next(child)) {
            if (child.type == box_type::trun) {
                start_trun(child.body);
            } else if (child.type == box_type::tfdt) {
                // A tfdt replaces the running decode time for the runs that follow it in the traf.
                // Version 1 holds 64 bits, others 32.
                field_reader fields(child.body, box_type::tfdt);
                std::uint32_t flags = 0;
                *decode_time_ = fields.version_and_flags(flags) == 1 ? fields.u64() : fields.u32();
            }
            continue;
        }
        if (!trafs_.next(child)) return false;
        if (child.type == box_type::traf) start_traf(child.body);
    }
}

}  // namespace mp4
