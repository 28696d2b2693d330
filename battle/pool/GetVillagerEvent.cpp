#include "battle/pool/GetVillagerEvent.h"

#include "battle/pool/PoolScript.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"

namespace battle {

GW_REGISTER_POLYMORPHIC(GetVillagerEvent, VeskEngine::Events::IEvent);

void GetVillagerEvent::Execute(engine::Transform* /*emitter*/) {
    for (int i = 0; i < m_iVillagerAmount; ++i) {
        // Each arrival tells the pool's listeners, whose events may end the level's pool: ask every time.
        if (!PoolScript::Instance) {
            engine::Log::Warning("GetVillagerEvent/Execute: no PoolScript in the scene");
            return;
        }
        PoolScript& pool = *PoolScript::Instance;
        pool.OnProgressFinished(pool.UntrainedSoldier());
    }
}

}  // namespace battle
