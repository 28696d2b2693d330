/*
 * Forwards the event to the pool, where one call covers both the time bar and the buy button;
 * without a pool it logs an error and highlights nothing.
 */
#include "battle/events/OnHighlightBuyEvent.h"

#include "battle/pool/PoolScript.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace battle {

GW_REGISTER_POLYMORPHIC(OnHighlightBuyEvent, VeskEngine::Events::IEvent);

void OnHighlightBuyEvent::Execute(engine::Transform* emitter) {
    PoolScript* pool = PoolScript::Instance.Get();
    if (pool == nullptr) {
        engine::Log::Error(
            "OnHighlightBuyEvent: no PoolScript, so the time bar and buy tips were not highlighted", emitter);
        return;
    }
    pool->HighlightTimeAndBuyButton();
}

}  // namespace battle
