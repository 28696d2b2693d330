#pragma once

#include <string>
#include <vector>

#include "tools/soundgen/Synth.h"

namespace soundgen {

/// One generated clip: the name of its asset (its file is "<name>.wav") and its samples.
struct Clip {
    std::string name;
    Signal samples;
};

/// Every clip the game ships: one sound for each kind the audio service plays, then the music (the menu
/// and level loops, which join seamlessly end to start, and the won and lost endings).
[[nodiscard]] std::vector<Clip> AllClips();

}  // namespace soundgen
