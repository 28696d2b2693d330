#pragma once

#include <memory>
#include <vector>

#include "VeskEngine/Events/Events.h"
#include "battle/soldiers/ISoldierEvent.h"
#include "battle/units/ObstacleGroup.h"
#include "battledata/SoldierTypeObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace battle {

class BaseUnit;
class PoolSoldier;

/// A spot on the field where a soldier from the pool is stationed as a unit (a tower, a melee soldier,
/// a barricade, a farmer). It lists the soldier types it accepts, in priority order. A tap on an empty
/// figure stations the first accepted soldier the pool holds, or opens the chooser popup when several
/// accepted types wait; a tap on an occupied one opens the popup with the hold-to-remove button and the
/// upgrade. When the unit dies the figure is empty again and accepts a new soldier; the dead soldier does
/// not return to the pool.
///
/// A figure starts not accepting soldiers (taps do nothing) unless it starts broken; it accepts them
/// once it has been emptied. Its own Start replaces the obstacle group's, so the members of its own list
/// are never told a pool.
class ActivateWithPoolFigureScript final : public ObstacleGroup {
public:
    using SoldierTypeList = std::vector<std::shared_ptr<SoldierTypeObject>>;

    template <class V>
    void Reflect(V& v) {
        ObstacleGroup::Reflect(v);
        v("_poolSoldier", _poolSoldier);
        v("_obstacleGroup", _obstacleGroup);
        v("_startBroken", _startBroken);
        v("_uiTransform", _uiTransform);
        v("_soldierTypeObjectList", _soldierTypeObjectList);
        v("_replaceSoldierObject", _replaceSoldierObject);
        v("_replaceSoldierTypeObject", _replaceSoldierTypeObject);
        v("_debug", _debug);
        v("_curSoldierTypeObject", _curSoldierTypeObject);
        v("_towerIsEquipped", _towerIsEquipped);
        v("_isDestroyed", _isDestroyed);
        v("_isDisabled", _isDisabled);
        v("_baseUnit", _baseUnit);
        v("_onCanBeAssignedBoolEvents", _onCanBeAssignedBoolEvents);
        v("_onAssignedSoldierEvents", _onAssignedSoldierEvents);
        v("_onAssignedEvents", _onAssignedEvents);
        v.Method("SelectPoolFigure", &ActivateWithPoolFigureScript::SelectPoolFigure);
        v.Method("AssignSoldier", &ActivateWithPoolFigureScript::AssignSoldier);
        v.Method("OnObstacleDeath", &ActivateWithPoolFigureScript::OnObstacleDeath);
        v.Method("CheckIfCanBeAssigned", &ActivateWithPoolFigureScript::CheckIfCanBeAssigned);
        v.Method("EnableUI", &ActivateWithPoolFigureScript::EnableUI);
    }

    /// The figure's set-up: the current type becomes the first listed one, a figure that starts broken
    /// is emptied, the can-be-assigned events run with false and then with the real value, and the
    /// figure listens to the pool's changes.
    void Start() override;

    /// A tap on the figure: an occupied figure opens its unit's options; an empty one that accepts
    /// soldiers opens the chooser for two or more waiting types, else stations the first accepted soldier
    /// the pool holds (or, with none, pulses the hints and plays ERROR).
    void SelectPoolFigure();
    /// A tap on the unit stationed here (also from the tower's own press): shows only this figure's range
    /// circle and opens the hold-to-remove button, the level pips and, when possible, the upgrade. An
    /// absent unit counts as dead.
    void ClickOnExistingUnit(battle::BaseUnit* baseUnit);
    /// Stations `curSoldierTypeObject`: the unit standing here, if any, is removed (it does not go back to
    /// the pool) and the type's template is created on the figure. A type without a template is refused
    /// with the error "No template asigned" and changes nothing.
    void AssignSoldier(std::shared_ptr<SoldierTypeObject> curSoldierTypeObject);
    /// The stationed unit died: the figure shows its current type greyed, takes taps again and accepts
    /// soldiers from now on.
    void OnObstacleDeath();
    /// Runs the can-be-assigned events with whether the current type can still be raised (it has a next
    /// level or is a villager) and an accepted soldier waits in the pool.
    void CheckIfCanBeAssigned();
    /// Shows or hides the stationed unit's range circle; nothing while the figure is empty.
    void EnableUI(bool enable);

    /// The current type: the first listed one after set-up, then the last one stationed, or the empty-slot
    /// type after a tap that found no soldier.
    [[nodiscard]] const std::shared_ptr<SoldierTypeObject>& GetSoldierTypeObject() const noexcept {
        return _curSoldierTypeObject;
    }
    /// The stationed unit; absent while none stands or once it is gone.
    [[nodiscard]] battle::BaseUnit* BaseUnit() const noexcept;
    /// Whether a soldier is stationed.
    [[nodiscard]] bool TowerIsEquipped() const noexcept { return _towerIsEquipped; }
    /// Whether the figure has been emptied at least once (and so accepts soldiers when empty).
    [[nodiscard]] bool IsDestroyed() const noexcept { return _isDestroyed; }

    // Editor fields.
    /// The figure's picture while it is empty; hidden while a unit stands. It sits on its own object.
    engine::Ref<PoolSoldier> _poolSoldier;
    /// A group switched on (EnableGroup(true)) after each stationing; optional.
    engine::Ref<ObstacleGroup> _obstacleGroup;
    /// The figure starts empty and accepting.
    bool _startBroken = false;
    /// Where the chooser popup opens.
    engine::Ref<engine::Transform> _uiTransform;
    /// Accepted types, in priority order.
    SoldierTypeList _soldierTypeObjectList;
    /// A direct stationing puts `_replaceSoldierTypeObject` on the figure instead of the type taken from
    /// the pool.
    bool _replaceSoldierObject = false;
    std::shared_ptr<SoldierTypeObject> _replaceSoldierTypeObject;
    /// Logs "debug activated for " and the object's name at set-up.
    bool _debug = false;
    std::shared_ptr<SoldierTypeObject> _curSoldierTypeObject;
    bool _towerIsEquipped = false;
    /// Emptied at least once; never cleared.
    bool _isDestroyed = false;
    /// An empty figure ignores taps; nothing in the battle sets it.
    bool _isDisabled = false;
    engine::Ref<battle::BaseUnit> _baseUnit;
    /// Run with the can-be-assigned value.
    VeskEngine::Events::EventList<VeskEngine::Events::IBoolEvent> _onCanBeAssignedBoolEvents;
    /// Run with the stationed type after each stationing.
    VeskEngine::Events::EventList<ISoldierEvent> _onAssignedSoldierEvents;
    /// Run after each stationing.
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> _onAssignedEvents;

private:
    // The first listed type the pool holds: the one a direct stationing would take.
    [[nodiscard]] std::shared_ptr<SoldierTypeObject> FirstWaitingType() const;
    void ShowPicture(bool show);
};

}  // namespace battle
