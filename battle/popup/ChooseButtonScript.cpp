#include "battle/popup/ChooseButtonScript.h"

#include "battle/figures/ActivateWithPoolFigureScript.h"
#include "battle/pool/PoolScript.h"
#include "battle/popup/ChooseBetweenPoolSoldiersScript.h"
#include "battle/units/BaseUnit.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace battle {

void ChooseButtonScript::AssignSoldier() {
    battle::ActivateWithPoolFigureScript* figure = ActivateWithPoolFigureScript.Get();
    // Nothing leaves the pool unless it can stand on the figure: a type without a unit to place, or a
    // figure that is gone, would lose the soldier.
    if (!SoldierObject || !SoldierObject->Template()) {
        engine::Log::Error("No template asigned", this);
    } else if (figure != nullptr) {
        if (PoolScript* pool = PoolScript::Instance.Get())
            pool->DisableSpecSoldierFromPool(RemoveFromPoolSoldier);
        figure->AssignSoldier(SoldierObject);
    }
    if (battle::ChooseBetweenPoolSoldiersScript* popup = ChooseBetweenPoolSoldiersScript.Get())
        popup->DisableAll();
    ForgetBaseUnit();
}

void ChooseButtonScript::SetBaseUnitCurrentSoldier(BaseUnit* baseUnit) {
    // One listener per button: the unit of an earlier opening no longer closes this one.
    if (baseUnit != nullptr && _baseUnitCurentSoldier.Get() == baseUnit) return;
    ForgetBaseUnit();
    if (baseUnit == nullptr) return;
    _baseUnitCurentSoldier = baseUnit;
    baseUnit->OnDeathAction.Subscribe(this, &ChooseButtonScript::DeactivateOnDeath);
}

void ChooseButtonScript::DeactivateOnDeath() {
    // A button the popup hid since belongs to no opening any more.
    if (!GetObject().ActiveSelf()) return;
    if (battle::ChooseBetweenPoolSoldiersScript* popup = ChooseBetweenPoolSoldiersScript.Get())
        popup->DisableAll();
}

void ChooseButtonScript::ForgetBaseUnit() {
    if (BaseUnit* unit = _baseUnitCurentSoldier.Get())
        unit->OnDeathAction.Unsubscribe(this, &ChooseButtonScript::DeactivateOnDeath);
    _baseUnitCurentSoldier = nullptr;
}

BaseUnit* ChooseButtonScript::ClickedBaseUnit() const noexcept {
    return m_clickedBaseUnit.Get();
}

void ChooseButtonScript::ClickedBaseUnit(BaseUnit* baseUnit) noexcept {
    m_clickedBaseUnit = baseUnit;
}

BaseUnit* ChooseButtonScript::BaseUnitCurentSoldier() const noexcept {
    return _baseUnitCurentSoldier.Get();
}

GW_REGISTER_COMPONENT(ChooseButtonScript);

}  // namespace battle
