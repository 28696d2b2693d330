#include "battle/pool/ReduceTimeEvent.h"

#include "battle/pool/PoolScript.h"
#include "battle/units/BaseUnit.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"

namespace battle {

void ReduceTimeEvent::Awake() {
    _baseUnit = GetComponent<BaseUnit>();
    if (BaseUnit* unit = _baseUnit.Get())
        unit->OnLeaveAction.Subscribe(*this, [this] { GiveTimeBack(); });
    else
        engine::Log::Warning("ReduceTimeEvent/Awake: no BaseUnit beside it on '" + GetObject().Name() +
                                 "'; the interval comes back when this component goes",
                             this);
    OnAddTimeOnStart();
}

void ReduceTimeEvent::OnDestroy() {
    GiveTimeBack();
}

void ReduceTimeEvent::OnAddTimeOnStart() {
    if (!PoolScript::Instance) {
        engine::Log::Warning("ReduceTimeEvent/OnAddTimeOnStart: no PoolScript in the scene", this);
        return;
    }
    PoolScript& pool = *PoolScript::Instance;
    const float before = pool._spawnEverySeconds;
    pool.ReduceTimeOfSpawn(timeReduce);
    m_appliedReduction += before - pool._spawnEverySeconds;
}

void ReduceTimeEvent::OnReduceTimeOnEquip() {
    if (!PoolScript::Instance) {
        engine::Log::Warning("ReduceTimeEvent/OnReduceTimeOnEquip: no PoolScript in the scene", this);
        return;
    }
    PoolScript& pool = *PoolScript::Instance;
    const float before = pool._spawnEverySeconds;
    pool.ReduceTimeOfSpawn(-timeReduce);
    m_appliedReduction += before - pool._spawnEverySeconds;
}

void ReduceTimeEvent::GiveTimeBack() {
    // A unit that leaves takes its speed-up with it. Shortening again on leaving would make every death
    // or upgrade of such a unit a permanent gain. The clamp at 1 s is not invertible (2.5 s less 2 is 1 s,
    // and 1 s plus 2 would be 3 s), so what comes back is exactly what this unit changed, not
    // `timeReduce`.
    const float reduction = m_appliedReduction;
    m_appliedReduction = 0.0f;
    if (reduction == 0.0f || !PoolScript::Instance) return;  // nothing taken, or the level is going
    PoolScript::Instance->ReduceTimeOfSpawn(-reduction);
}

GW_REGISTER_COMPONENT(ReduceTimeEvent);

}  // namespace battle
