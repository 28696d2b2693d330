#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

/// Plays one clip at a time on its object. Playback time runs with real frame time while the
/// listener is not paused; a clip that is not looped stops at its end.
class AudioSource final : public Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("clip", clip);
        v("loop", loop);
        v("pitch", pitch);
        v("volume", volume);
        v("mute", mute);
        v("playOnAwake", playOnAwake);
    }

    std::shared_ptr<AudioClip> clip;  ///< may be absent: Play then plays nothing
    bool loop = false;
    float pitch = 1.0f;
    float volume = 1.0f;  ///< above 1 is allowed and louder
    bool mute = false;
    bool playOnAwake = false;

    /// Starts the clip from its beginning (also when it is playing already).
    void Play();
    /// Stops playback.
    void Stop() noexcept;
    [[nodiscard]] bool IsPlaying() const noexcept { return m_playing; }
    /// Seconds into the clip.
    [[nodiscard]] float PlaybackTime() const noexcept { return m_time; }

    /// Advances playback by `seconds` of real time (the audio backend calls it each frame).
    void Advance(float seconds) noexcept;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool m_playing = false;
    float m_time = 0.0f;
};

}  // namespace engine
