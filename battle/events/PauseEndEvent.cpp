/*
 * Forwards the event to the MenuManager singleton's Resume; when there is no manager it logs an
 * error against the emitter and leaves the pause as it is.
 */
#include "battle/events/PauseEndEvent.h"

#include "battle/match/MenuManager.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace battle {

GW_REGISTER_POLYMORPHIC(PauseEndEvent, VeskEngine::Events::IEvent);

void PauseEndEvent::Execute(engine::Transform* emitter) {
    MenuManager* menus = MenuManager::Instance.Get();
    if (menus == nullptr) {
        engine::Log::Error("PauseEndEvent: no MenuManager, so the game was not resumed", emitter);
        return;
    }
    menus->Resume();
}

}  // namespace battle
