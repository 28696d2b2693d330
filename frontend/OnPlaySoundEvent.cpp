#include "frontend/OnPlaySoundEvent.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace frontend {

GW_REGISTER_POLYMORPHIC(OnPlaySoundEvent, VeskEngine::Events::IEvent);

void OnPlaySoundEvent::Execute(engine::Transform* emitter) {
    if (!AudioManager::Instance) {
        // A level run without the service must go on with its list, only silent.
        engine::Log::Warning("OnPlaySoundEvent: no AudioManager, so the sound was not played", emitter);
        return;
    }
    AudioManager::Instance->OnPlaySound(_soundType, _source.Get(), m_fDelaySec);
}

}  // namespace frontend
