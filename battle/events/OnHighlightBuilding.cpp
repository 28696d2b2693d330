/*
 * Hands the chosen barracks to the pool, which does the highlighting. Only a missing pool is
 * reported here; an unset barracks is passed on as null.
 */
#include "battle/events/OnHighlightBuilding.h"

#include "battle/barracks/BaseBuilding.h"
#include "battle/pool/PoolScript.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace battle {

GW_REGISTER_POLYMORPHIC(OnHighlightBuilding, VeskEngine::Events::IEvent);

void OnHighlightBuilding::Execute(engine::Transform* emitter) {
    PoolScript* pool = PoolScript::Instance.Get();
    if (pool == nullptr) {
        engine::Log::Error("OnHighlightBuilding: no PoolScript, so the barracks was not highlighted",
                           emitter);
        return;
    }
    pool->HighLightBarrack(m_baseBuilding.Get());
}

}  // namespace battle
