/*
 * Turns the boxes of a track's sample table into samples with an offset, a size, a duration and a
 * time. The constructor checks the boxes' counts against their bytes and sets up separate cursors
 * over sizes, durations, composition offsets and chunks. Each call of next() moves them on by one
 * sample, taking up a new chunk when the current one is used up. No list of samples is built, so
 * the position lives wholly in the object's fields.
 */
#include "mp4/sample_table.hpp"

#include <stdexcept>
#include <string>

#include "mp4/box_types.hpp"

namespace mp4 {
namespace {

[[noreturn]] void fail(std::uint32_t type, const char* what) {
    throw std::runtime_error("MP4 box " + type_name(type) + " " + what);
}

// A full box's fields after its version, flags and entry count, which must not count more entries
// of `entry_size` bytes than the box holds.
field_reader entries_of(box stored, std::uint32_t& count, std::uint64_t entry_size) {
    field_reader fields(stored.body, stored.type);
    fields.skip(4);
    count = fields.u32();
    // Checked before any entry is read, so that the loops which count entries down stay within the
    // box.
    if (!fields.holds(count, entry_size)) fail(stored.type, "counts more entries than it holds");
    return fields;
}

// A type of 0 marks a box that was not found.
box required(box stored, const char* name) {
    if (stored.type == 0) {
        throw std::runtime_error(std::string("MP4 sample table has no '") + name + "' box");
    }
    return stored;
}

}  // namespace

// entries_of fills entries_left_ by reference while entries_ is being initialised. That works
// because entries_left_ is declared first: declared after entries_, its own initialiser would set
// the count back to 0.
sample_runs::sample_runs(box stored)
    : type_(stored.type), entries_(entries_of(stored, entries_left_, 8)) {}

// Runs (2, 100), (0, 7), (1, 50) give 100, 100, 50, and a fourth call throws. The loop, rather
// than a single test, is what passes over the empty run.
std::uint32_t sample_runs::next() {
    while (run_left_ == 0) {
        if (entries_left_ == 0) fail(type_, "ends before the samples do");
        run_left_ = entries_.u32();
        value_ = entries_.u32();
        --entries_left_;
    }
    --run_left_;
    return value_;
}

sample_table::sample_table(const sample_table_boxes& boxes, std::uint64_t file_size) {
    if (boxes.sizes.type == 0) return;  // a fragmented movie's tracks have empty tables, or none
    field_reader sizes(boxes.sizes.body, boxes.sizes.type);
    sizes.skip(4);
    std::uint32_t count = 0;
    if (boxes.sizes.type == box_type::stz2) {
        sizes.skip(3);
        field_bits_ = sizes.u8();
        // Must come before the count check below, which divides by the field size.
        if (field_bits_ != 4 && field_bits_ != 8 && field_bits_ != 16) {
            fail(box_type::stz2, "has a field size other than 4, 8 or 16");
        }
        count = sizes.u32();
        // Counted in bits, since two 4-bit fields share a byte: 3 bytes left can back 6 samples.
        if (count > sizes.left() * 8 / field_bits_) fail(box_type::stz2, "counts more samples than it holds");
    } else {
        // A size other than 0 holds for all samples, and no table is then needed; 0 means a 32-bit
        // field for each.
        constant_size_ = sizes.u32();
        count = sizes.u32();
        if (constant_size_ == 0 && !sizes.holds(count, 4)) {
            fail(box_type::stsz, "counts more samples than it holds");
        }
        // Each sample takes its own bytes of the file.
        if (constant_size_ != 0 && count > file_size / constant_size_) {
            fail(box_type::stsz, "counts more samples than the file holds");
        }
    }
    sizes_ = sizes;
    samples_left_ = count;
    // Returns before the other boxes are required, so a table of no samples may lack them.
    if (count == 0) return;

    durations_ = sample_runs(required(boxes.stts, "stts"));
    if (boxes.ctts.type != 0) {
        composition_offsets_ = sample_runs(boxes.ctts);
        has_composition_offsets_ = true;
    }
    chunk_runs_ = entries_of(required(boxes.stsc, "stsc"), chunk_runs_left_, 12);
    const box offsets = required(boxes.offsets, "stco");
    wide_offsets_ = offsets.type == box_type::co64;
    chunk_offsets_ = entries_of(offsets, chunks_left_, wide_offsets_ ? 8 : 4);
    // Loads the first entry ahead of time, because next_chunk compares the chunk it reaches with
    // the entry waiting.
    read_chunk_run();
}

// Keeps one entry read ahead. When none is left, the samples per chunk last set stay in force for
// the remaining chunks.
void sample_table::read_chunk_run() {
    next_run_waiting_ = chunk_runs_left_ > 0;
    if (!next_run_waiting_) return;
    --chunk_runs_left_;
    next_run_first_chunk_ = chunk_runs_.u32();
    next_run_samples_ = chunk_runs_.u32();
    chunk_runs_.skip(4);  // the sample description index
}

// With entries (first chunk 1, 3 samples) and (3, 2), chunks 1 and 2 hold 3 samples each and every
// later chunk 2.
void sample_table::next_chunk() {
    if (chunks_left_ == 0) {
        throw std::runtime_error("MP4 sample table's chunks hold fewer samples than its sizes count");
    }
    --chunks_left_;
    ++chunk_number_;
    offset_ = wide_offsets_ ? chunk_offsets_.u64() : chunk_offsets_.u32();
    // Each entry read is used or passed over once: linear in stsc.
    while (next_run_waiting_ && next_run_first_chunk_ <= chunk_number_) {
        samples_per_chunk_ = next_run_samples_;
        read_chunk_run();
    }
    chunk_samples_left_ = samples_per_chunk_;
}

// Consumes a field, so it must be called exactly once per sample. With 4-bit fields the high half
// comes first: byte 0x35 gives 3, then 5 from pending_nibble_.
std::uint64_t sample_table::next_size() {
    if (constant_size_ != 0) return constant_size_;
    switch (field_bits_) {
        case 4:
            if (nibble_waiting_) {
                nibble_waiting_ = false;
                return pending_nibble_;
            } else {
                const std::uint8_t pair = sizes_.u8();
                pending_nibble_ = pair & 0xF;
                nibble_waiting_ = true;
                return pair >> 4;
            }
        case 8: return sizes_.u8();
        case 16: return sizes_.u16();
        default: return sizes_.u32();
    }
}

bool sample_table::next(sample& out) {
    if (samples_left_ == 0) return false;
    // Chunks of no samples cost one step each: linear in stco.
    while (chunk_samples_left_ == 0) next_chunk();
    --chunk_samples_left_;
    --samples_left_;
    // Samples lie back to back within a chunk: one at 1000 with sizes 10 and 20 gives offsets 1000
    // and 1010.
    out.offset = offset_;
    out.size = next_size();
    offset_ += out.size;
    out.duration = durations_.next();
    // Summed unsigned, so that overflow wraps instead of being undefined. A stored 0xFFFFFFFE is
    // widened as -2, so a decode time of 10 gives 8.
    std::uint64_t time = decode_time_;
    if (has_composition_offsets_) {
        // Version 0 stores it unsigned, but writers store negative offsets there too.
        time += static_cast<std::uint64_t>(static_cast<std::int64_t>(
            static_cast<std::int32_t>(composition_offsets_.next())));
    }
    out.time = static_cast<std::int64_t>(time);
    decode_time_ += out.duration;
    return true;
}

}  // namespace mp4
