#pragma once

namespace cuesift {

// Whether a file's own index (its Cues) may stand in for the walk of all its blocks.
enum class index_use {
    when_complete,  // when it provably leads to every frame of the searched tracks
    never,          // --no-index
};

}  // namespace cuesift
