#pragma once

#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class AudioSource;

/// Something that makes the audio system's sources audible (the window build's mixer). The audio system
/// drives it from the same data its null backend keeps, so the engine itself never touches a sound device.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    /// `source` has just started its clip from the beginning; a source that was playing already restarts.
    virtual void Play(AudioSource& source) = 0;
    /// Once per frame, after the sources advanced: `sources` are the active, enabled sources (some may test
    /// absent). Whatever no longer plays falls silent, volume and mute changes are applied, and every sound
    /// is held while `paused` (the listener's pause) and goes on after it.
    virtual void Sync(const std::vector<Ref<AudioSource>>& sources, bool paused) = 0;
};

}  // namespace engine
