#pragma once

#include "file/byte_span.hpp"

namespace cuesift {

// Tells the system how a file's bytes are about to be read, so that a cold file is fetched as the
// reader needs it. Only advice: the bytes read are the same whatever is said.
class access_advice {
public:
    virtual ~access_advice() = default;

    // Reads will jump about: fetch what is asked for and no more around it.
    virtual void read_sparsely() const = 0;
    // Back to the system's usual reading ahead, for a walk through the whole file.
    virtual void read_in_order() const = 0;
    // These bytes will be read soon: start fetching them now.
    virtual void will_need(byte_span bytes) const = 0;
    // Whether these bytes are in memory already, so that asking for them would be wasted.
    virtual bool in_memory(byte_span bytes) const = 0;
};

// The advice for bytes already in memory: nothing to fetch.
class no_access_advice final : public access_advice {
public:
    void read_sparsely() const override {}
    void read_in_order() const override {}
    void will_need(byte_span) const override {}
    bool in_memory(byte_span) const override { return true; }
};

}  // namespace cuesift
