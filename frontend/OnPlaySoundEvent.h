#pragma once

#include "VeskEngine/Events/Events.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "frontend/AudioManager.h"

namespace frontend {

/// An event for designers' lists: plays a sound of a kind through the audio service, optionally on a
/// source of its own and after a delay in game time.
class OnPlaySoundEvent final : public VeskEngine::Events::IEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("_soundType", _soundType);
        v("_source", _source);
        v("m_fDelaySec", m_fDelaySec);
    }

    /// Asks the audio service for the sound; the emitter only names the list in a warning when there is
    /// no service.
    void Execute(engine::Transform* emitter) override;

    AudioManager::SoundType _soundType = AudioManager::SoundType::CLICK;
    engine::Ref<engine::AudioSource> _source;  ///< may be empty: the interface source plays it
    float m_fDelaySec = 0.0f;
};

}  // namespace frontend
