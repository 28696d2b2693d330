/*
 * Passes a pause switch to the global audio listener, with the plain call handing its stored
 * m_bEnable to the bool call.
 */
#include "VeskEngine/Audio/OnPauseAudioEvent.h"

#include "engine/audio/AudioSystem.h"
#include "engine/content/Reflect.h"

GW_REGISTER_POLYMORPHIC(OnPauseAudioEvent, VeskEngine::Events::IEvent, VeskEngine::Events::IBoolEvent);

void OnPauseAudioEvent::Execute(engine::Transform* emitter) {
    Execute(emitter, m_bEnable);
}

void OnPauseAudioEvent::Execute(engine::Transform* /*emitter*/, bool value) {
    engine::AudioListener::SetPause(value);
}
