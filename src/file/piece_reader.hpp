#pragma once

#include "file/byte_span.hpp"

namespace cuesift {

// Reads pieces of a file's bytes for a reader that visits a few scattered places of a big file.
// A copy costs one system call whatever the pages, where touching a mapped page costs a page
// fault the first time, and far more per byte when the system holds the file in small pages.
class piece_reader {
public:
    virtual ~piece_reader() = default;

    // The bytes of `piece`, a span of the file's bytes, given by address only: the reader may
    // hand back a copy, valid until its next read.
    virtual byte_span read(byte_span piece) = 0;
};

// Reads bytes in place: for bytes already in memory.
class in_place_reader final : public piece_reader {
public:
    byte_span read(byte_span piece) override { return piece; }
};

}  // namespace cuesift
