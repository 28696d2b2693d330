#pragma once

#include "engine/core/Component.h"
#include "frontend/AudioManager.h"

namespace frontend {

/// Plays a sound of a kind through the audio service when it starts, or whenever a scene-wired call
/// (a button) asks for it.
class PlayAudioFromManager final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("_onStart", _onStart);
        v("_soundType", _soundType);
        v.Method("OnPlayAudio", &PlayAudioFromManager::OnPlayAudio);
    }

    /// Plays the sound when `_onStart` is set.
    void Start() override;
    /// Plays the sound at once on the service's interface source.
    void OnPlayAudio();

    bool _onStart = true;
    AudioManager::SoundType _soundType = AudioManager::SoundType::CLICK;
};

}  // namespace frontend
