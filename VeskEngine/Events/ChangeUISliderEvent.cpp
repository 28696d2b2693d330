/*
 * Moves a slider, with the plain and integer calls converting their number and ending in the float
 * call, which holds the one check of m_slider.
 */
#include "VeskEngine/Events/ChangeUISliderEvent.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace VeskEngine::Events {

GW_REGISTER_POLYMORPHIC(ChangeUISliderEvent, IIntegerEvent, IEvent, IFloatEvent);

void ChangeUISliderEvent::Execute(engine::Transform* emitter) {
    Execute(emitter, static_cast<float>(m_iValue));
}

void ChangeUISliderEvent::Execute(engine::Transform* emitter, int value) {
    // A float holds whole numbers exactly up to 16777216; 16777217 would arrive as 16777216.
    Execute(emitter, static_cast<float>(value));
}

void ChangeUISliderEvent::Execute(engine::Transform* emitter, float value) {
    if (!m_slider) {
        engine::Log::Error("ChangeUISliderEvent: m_slider is not set, so no slider moves", emitter);
        return;
    }
    m_slider->SetValue(value);
}

}  // namespace VeskEngine::Events
