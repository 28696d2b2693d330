/*
 * Lets an event list start the waves by calling the spawner's trigger; when no spawner exists, the
 * run ends with a logged error and no waves start.
 */
#include "battle/events/OnSpawnStartEvent.h"

#include "battle/waves/SpawnManager.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace battle {

GW_REGISTER_POLYMORPHIC(OnSpawnStartEvent, VeskEngine::Events::IEvent);

void OnSpawnStartEvent::Execute(engine::Transform* emitter) {
    SpawnManager* spawner = SpawnManager::Instance.Get();
    if (spawner == nullptr) {
        engine::Log::Error("OnSpawnStartEvent: no SpawnManager, so no waves were started", emitter);
        return;
    }
    spawner->TriggerSpawnStart();
}

}  // namespace battle
