#pragma once

#include "VeskEngine/Events/Events.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"

namespace VeskEngine::Events {

/// An event that moves a UI slider: to `m_iValue` on a plain call, to the value of a typed call. The
/// slider keeps the value in its range and tells its own listeners when it changed.
class ChangeUISliderEvent final : public IIntegerEvent, public IEvent, public IFloatEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("m_slider", m_slider);
        v("m_iValue", m_iValue);
    }

    /// Sets the slider to `m_iValue`.
    void Execute(engine::Transform* emitter) override;
    /// Sets the slider to `value`.
    void Execute(engine::Transform* emitter, int value) override;
    void Execute(engine::Transform* emitter, float value) override;

    engine::Ref<engine::Slider> m_slider;
    int m_iValue = 0;
};

}  // namespace VeskEngine::Events
