/*
 * Passes a run of the event to the match controller as a loss; without a controller it logs an
 * error against the emitter and changes nothing.
 */
#include "battle/events/GameLostEvent.h"

#include "battle/match/GameManager.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace battle {

GW_REGISTER_POLYMORPHIC(GameLostEvent, VeskEngine::Events::IEvent);

void GameLostEvent::Execute(engine::Transform* emitter) {
    GameManager* match = GameManager::Instance.Get();
    if (match == nullptr) {
        engine::Log::Error("GameLostEvent: no GameManager, so the match was not lost", emitter);
        return;
    }
    match->GameLost();
}

}  // namespace battle
