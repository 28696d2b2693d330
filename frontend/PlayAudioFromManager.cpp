#include "frontend/PlayAudioFromManager.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"

namespace frontend {

GW_REGISTER_COMPONENT(PlayAudioFromManager);

void PlayAudioFromManager::Start() {
    if (_onStart) OnPlayAudio();
}

void PlayAudioFromManager::OnPlayAudio() {
    if (!AudioManager::Instance) {
        // A scene run without the service stays silent instead of failing its start or its button.
        engine::Log::Warning("PlayAudioFromManager: no AudioManager, so the sound was not played", this);
        return;
    }
    AudioManager::Instance->OnPlaySound(_soundType, nullptr, 0.0f);
}

}  // namespace frontend
