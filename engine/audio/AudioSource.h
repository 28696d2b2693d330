#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

/// Plays one clip at a time on its object. Playback time runs with real frame time, times the pitch,
/// while the listener is not paused; a clip that is not looped stops at its end. Deactivating the object
/// or disabling the source stops it.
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
    float pitch = 1.0f;        ///< playback speed; 0 or less holds the clip where it is
    float volume = 1.0f;       ///< above 1 is allowed and louder (the mixer clips at full scale)
    bool mute = false;         ///< plays on silently
    bool playOnAwake = false;  ///< plays its clip each time the source becomes active and enabled

    /// Starts the clip from its beginning, also when it is playing already. Without a clip it only stops;
    /// on an inactive or disabled source it logs a warning and does nothing.
    void Play();
    /// Stops playback and rewinds.
    void Stop() noexcept;
    /// Whether a clip is playing (also while the listener is paused).
    [[nodiscard]] bool IsPlaying() const noexcept { return m_playing; }
    /// Seconds into the clip.
    [[nodiscard]] float PlaybackTime() const noexcept { return m_time; }

    /// Advances playback by `seconds` of real time (the audio backend calls it each frame).
    void Advance(float seconds) noexcept;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool m_playing = false;
    bool m_registered = false;  // enabled on an active object: the backend knows it
    float m_time = 0.0f;
};

}  // namespace engine
