#pragma once

#include <memory>

#include "battledata/SoldierTypeObject.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace battle {

class ActivateWithPoolFigureScript;
class BaseUnit;
class ChooseBetweenPoolSoldiersScript;

/// One choose button of the popup: what a press stations on which figure, and which soldier it takes
/// from the pool. Its AssignSoldier is wired in content to the button's click.
class ChooseButtonScript final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("ChooseBetweenPoolSoldiersScript", ChooseBetweenPoolSoldiersScript);
        v("SoldierObject", SoldierObject);
        v("RemoveFromPoolSoldier", RemoveFromPoolSoldier);
        v("ActivateWithPoolFigureScript", ActivateWithPoolFigureScript);
        v.Method("AssignSoldier", &ChooseButtonScript::AssignSoldier);
        v.Method("DeactivateOnDeath", &ChooseButtonScript::DeactivateOnDeath);
    }

    /// The press: takes the level-1 soldier of RemoveFromPoolSoldier's chain from the pool, stations
    /// SoldierObject on the figure and closes the popup. A type without a unit template is refused before
    /// anything leaves the pool.
    void AssignSoldier();
    /// Remembers `baseUnit` as the unit whose death closes the popup, in place of the one remembered
    /// before (which stops being listened to); an absent unit is remembered as none.
    void SetBaseUnitCurrentSoldier(BaseUnit* baseUnit);
    /// The remembered unit died: closes the popup, while this button shows.
    void DeactivateOnDeath();
    /// Stops listening to the remembered unit's death and forgets it.
    void ForgetBaseUnit();

    /// The occupied figure's unit, for upgrade buttons.
    [[nodiscard]] BaseUnit* ClickedBaseUnit() const noexcept;
    void ClickedBaseUnit(BaseUnit* baseUnit) noexcept;
    /// The unit whose death closes the popup; absent when none is remembered.
    [[nodiscard]] BaseUnit* BaseUnitCurentSoldier() const noexcept;

    // Editor fields.
    /// The popup.
    engine::Ref<battle::ChooseBetweenPoolSoldiersScript> ChooseBetweenPoolSoldiersScript;
    /// The type to station.
    std::shared_ptr<SoldierTypeObject> SoldierObject;
    /// The type whose level-1 soldier (BaseUpgradeSoldier) is taken from the pool.
    std::shared_ptr<SoldierTypeObject> RemoveFromPoolSoldier;
    /// The figure.
    engine::Ref<battle::ActivateWithPoolFigureScript> ActivateWithPoolFigureScript;

private:
    engine::Ref<BaseUnit> _baseUnitCurentSoldier;
    engine::Ref<BaseUnit> m_clickedBaseUnit;
};

}  // namespace battle
