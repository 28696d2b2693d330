/*
 * Stations pool soldiers on a figure and opens the figure again when the unit dies. A tap enters
 * at SelectPoolFigure, which takes a type out of the pool and passes it to AssignSoldier; that
 * creates the unit and subscribes OnObstacleDeath to its death signal, closing the loop. Two flags
 * steer the tap: _towerIsEquipped sends it to the unit's options, and _isDestroyed must be true
 * before an empty figure accepts anyone. Separately, CheckIfCanBeAssigned reports availability to
 * the figure's events whenever the pool raises OnNewSoldierTrained, which a successful tap does
 * itself.
 */
#include "battle/figures/ActivateWithPoolFigureScript.h"

#include <utility>

#include "VeskEngine/Events/Utility.h"
#include "battle/pool/PoolScript.h"
#include "battle/pool/PoolSoldier.h"
#include "battle/popup/ChooseBetweenPoolSoldiersScript.h"
#include "battle/popup/UIManager.h"
#include "battle/soldiers/PerilUtility.h"
#include "battle/units/BaseUnit.h"
#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "frontend/AudioManager.h"

namespace battle {
namespace {

using Sound = frontend::AudioManager::SoundType;

void PlaySound(Sound sound) {
    // A level without its audio service plays silently; the tap goes on.
    if (frontend::AudioManager* audio = frontend::AudioManager::Instance.Get())
        audio->OnPlaySound(sound, nullptr, 0.0f);
}

[[nodiscard]] bool HasTemplate(const std::shared_ptr<SoldierTypeObject>& type) {
    return type && type->Template();
}

}  // namespace

void ActivateWithPoolFigureScript::Start() {
    if (!_soldierTypeObjectList.empty()) _curSoldierTypeObject = _soldierTypeObjectList.front();
    // Reuses the death path to empty the figure, so the current type must already be set:
    // OnObstacleDeath passes it to the picture.
    if (_startBroken) OnObstacleDeath();
    VeskEngine::Events::Utility::Emit(&GetTransform(), _onCanBeAssignedBoolEvents, false);
    if (_debug) engine::Log::Info("debug activated for " + GetObject().Name(), this);
    CheckIfCanBeAssigned();
    if (PoolScript* pool = PoolScript::Instance.Get())
        pool->OnNewSoldierTrained.Subscribe(this, &ActivateWithPoolFigureScript::CheckIfCanBeAssigned);
}

battle::BaseUnit* ActivateWithPoolFigureScript::BaseUnit() const noexcept {
    return _baseUnit.Get();
}

// Asks the pool about one type at a time, so list order decides: with A and B listed and only B
// waiting, A fails and B is returned.
std::shared_ptr<SoldierTypeObject> ActivateWithPoolFigureScript::FirstWaitingType() const {
    const PoolScript* pool = PoolScript::Instance.Get();
    if (pool == nullptr) return nullptr;
    // The pool hands out by list order first, asset by asset.
    for (const std::shared_ptr<SoldierTypeObject>& type : _soldierTypeObjectList)
        if (type && pool->OnlyCheckIfSoldiersAreAvailable({type}, this)) return type;
    return nullptr;
}

void ActivateWithPoolFigureScript::SelectPoolFigure() {
    if (_towerIsEquipped) {
        ClickOnExistingUnit(_baseUnit.Get());
        return;
    }
    if (_isDisabled || !_isDestroyed) return;
    PoolScript* pool = PoolScript::Instance.Get();
    if (pool == nullptr) return;  // no pool, no soldier to station

    // True ends the tap before any soldier leaves the pool, because the choice is then up to the
    // player.
    if (pool->CheckIfMoreThanOneTypeIsAvailable(_soldierTypeObjectList, _uiTransform.Get(), this)) return;

    // A soldier whose type has no unit to place stays in the pool: taken out, it would be lost and the
    // figure would count as stationed with nothing on it.
    if (const std::shared_ptr<SoldierTypeObject> waiting = FirstWaitingType()) {
        // With replacement on, the template that matters is the replacement's, since that type is
        // what AssignSoldier receives further down.
        const std::shared_ptr<SoldierTypeObject>& placed =
            _replaceSoldierObject ? _replaceSoldierTypeObject : waiting;
        if (!HasTemplate(placed)) {
            engine::Log::Error("No template asigned", this);
            return;
        }
    }

    std::shared_ptr<SoldierTypeObject> type = pool->GetOneOfSoldiersInList(_soldierTypeObjectList);
    _curSoldierTypeObject = type;
    // By now the current type is already overwritten, even by null, so every later reader must
    // allow for a null type.
    if (!type || type->SoldierType() == SoldierType::Disabled) {
        pool->HiglightTipsForDisabledSoldierType(_soldierTypeObjectList);
        PlaySound(Sound::ERROR);
        return;
    }
    // The swap comes after the pool has given up its soldier: if A was waiting and B is the
    // replacement, the pool loses an A and the figure carries a B.
    if (_replaceSoldierObject) {
        type = _replaceSoldierTypeObject;
        _curSoldierTypeObject = type;
    }
    AssignSoldier(type);
    PlaySound(Sound::STATIONED);
    // The pool is read again only now (GetOneOfSoldiersInList raises nothing): barracks and figures see
    // the soldier gone once it stands.
    pool->OnNewSoldierTrained.Raise();
}

void ActivateWithPoolFigureScript::ClickOnExistingUnit(battle::BaseUnit* baseUnit) {
    if (UIManager* ui = UIManager::Instance.Get()) ui->DisableAllButThis(this);
    PoolScript* pool = PoolScript::Instance.Get();
    if (pool == nullptr) return;
    if (ChooseBetweenPoolSoldiersScript* popup = pool->ChooseBetweenPoolSoldiersScript().Get())
        popup->OnShowRemoveButton(this, _uiTransform.Get(), _baseUnit.Get());
    // The upgrade check needs a current type; the remove button above is offered without one.
    if (_curSoldierTypeObject)
        pool->CheckWithWhatSoldierCanBeUpgradedOrReplaced(nullptr, this, _curSoldierTypeObject,
                                                          _uiTransform.Get(), baseUnit);
}

void ActivateWithPoolFigureScript::AssignSoldier(std::shared_ptr<SoldierTypeObject> curSoldierTypeObject) {
    // Checked before anything changes: the unit standing here stays, and the figure never counts as
    // stationed without a unit to show for it.
    if (!HasTemplate(curSoldierTypeObject)) {
        engine::Log::Error("No template asigned", this);
        return;
    }

    // Both conditions matter: OnObstacleDeath clears the flag but keeps the reference, so a unit
    // that has died is not destroyed a second time from here.
    if (_towerIsEquipped && _baseUnit) {
        // Replaced, not killed: its removal is no death, and the figure stays occupied.
        _baseUnit->DeathSignal().Unsubscribe(this, &ActivateWithPoolFigureScript::OnObstacleDeath);
        engine::Destroy(_baseUnit->GetObject());
    }
    _towerIsEquipped = true;
    ShowPicture(false);

    engine::Object& created = engine::Instantiate(*curSoldierTypeObject->Template(), &GetTransform());
    if (battle::BaseUnit* unit = created.GetComponent<battle::BaseUnit>()) {
        _baseUnit = unit;
        unit->DeathSignal().Subscribe(this, &ActivateWithPoolFigureScript::OnObstacleDeath);
        unit->AssignSoldierAttributesToUnit(curSoldierTypeObject,
                                            engine::Ref<ActivateWithPoolFigureScript>(this));
    } else {
        _baseUnit = nullptr;
    }

    // SelectPoolFigure has set this already, but a direct call has not. It is stored before the
    // events run, so their handlers read the new type from the figure.
    _curSoldierTypeObject = curSoldierTypeObject;
    if (_obstacleGroup) _obstacleGroup->EnableGroup(true);
    PerilUtility::Emit(&GetTransform(), &_onAssignedSoldierEvents, curSoldierTypeObject);
    VeskEngine::Events::Utility::Emit(&GetTransform(), _onAssignedEvents);
}

// Also runs from Start with no unit present, hence the guard on each reference. _baseUnit is not
// cleared, so _towerIsEquipped is what tells whether the figure is occupied.
void ActivateWithPoolFigureScript::OnObstacleDeath() {
    ShowPicture(true);
    if (_poolSoldier) _poolSoldier->EnableThisSoldierType(_curSoldierTypeObject, false);
    if (engine::Collider* collider = GetComponent<engine::Collider>()) collider->SetEnabled(true);
    _towerIsEquipped = false;
    _isDestroyed = true;
    // Switched off on the unit directly, because EnableUI does nothing once _towerIsEquipped is
    // false.
    if (_baseUnit) _baseUnit->EnableRangeObject(false);
    if (UIManager* ui = UIManager::Instance.Get()) ui->RemoveFromListAndDisableUI(this);
}

void ActivateWithPoolFigureScript::CheckIfCanBeAssigned() {
    // A type with no next level that is not Untrained gives false here, so the events receive
    // false however many soldiers wait.
    const bool canRise =
        _curSoldierTypeObject && (_curSoldierTypeObject->NextUpgradeSoldier() ||
                                  _curSoldierTypeObject->SoldierType() == SoldierType::Untrained);
    const PoolScript* pool = PoolScript::Instance.Get();
    // A missing pool counts as nobody waiting.
    const bool waiting =
        pool != nullptr && pool->OnlyCheckIfSoldiersAreAvailable(_soldierTypeObjectList, this);
    // Emitted on every call, even when the value has not changed, so listeners must tolerate
    // repeats.
    VeskEngine::Events::Utility::Emit(&GetTransform(), _onCanBeAssignedBoolEvents, canRise && waiting);
}

void ActivateWithPoolFigureScript::EnableUI(bool enable) {
    if (_towerIsEquipped && _baseUnit) _baseUnit->EnableRangeObject(enable);
}

void ActivateWithPoolFigureScript::ShowPicture(bool show) {
    if (_poolSoldier) _poolSoldier->GetObject().SetActive(show);
}

GW_REGISTER_COMPONENT(ActivateWithPoolFigureScript);

}  // namespace battle
