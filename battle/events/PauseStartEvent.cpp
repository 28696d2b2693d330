#include "battle/events/PauseStartEvent.h"

#include "battle/match/MenuManager.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace battle {

GW_REGISTER_POLYMORPHIC(PauseStartEvent, VeskEngine::Events::IEvent);

void PauseStartEvent::Execute(engine::Transform* emitter) {
    MenuManager* menus = MenuManager::Instance.Get();
    if (menus == nullptr) {
        // Time is left running: without the menus nothing could resume it.
        engine::Log::Error("PauseStartEvent: no MenuManager, so the game was not paused", emitter);
        return;
    }
    engine::Time::SetTimeScale(0.0f);
    menus->_isPaused = true;
}

}  // namespace battle
