/*
 * Forwards a unit's death to events wired in content: Awake subscribes to OnDeathAction, so the
 * list runs before the unit's death routine starts.
 */
#include "battle/units/OnUnitDeathEventEmitter.h"

#include "VeskEngine/Events/Utility.h"
#include "engine/content/Reflect.h"

namespace battle {

void OnUnitDeathEventEmitter::Awake() {
    _unit = GetComponent<BaseUnit>();
    if (_unit) _unit->OnDeathAction.Subscribe(this, &OnUnitDeathEventEmitter::OnExecuteDeathEvents);
}

void OnUnitDeathEventEmitter::OnExecuteDeathEvents() {
    VeskEngine::Events::Utility::Emit(&GetTransform(), &_liDeathEvents);
}

GW_REGISTER_COMPONENT(OnUnitDeathEventEmitter);

}  // namespace battle
