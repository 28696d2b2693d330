#pragma once

#include "VeskEngine/Events/Events.h"

/// An event that pauses (true) or resumes (false) all audio at once, through the global listener.
class OnPauseAudioEvent final : public VeskEngine::Events::IEvent, public VeskEngine::Events::IBoolEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("m_bEnable", m_bEnable);
    }

    /// Sets the global audio pause to `m_bEnable`.
    void Execute(engine::Transform* emitter) override;
    /// Sets the global audio pause to `value`.
    void Execute(engine::Transform* emitter, bool value) override;

    bool m_bEnable = false;
};
