#include "battle/popup/ChooseBetweenPoolSoldiersScript.h"

#include <algorithm>

#include "battle/figures/ActivateWithPoolFigureScript.h"
#include "battle/figures/ClickAblePoolSoldier.h"
#include "battle/popup/ChooseButtonScript.h"
#include "battle/units/BaseUnit.h"
#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "frontend/AudioManager.h"

namespace battle {
namespace {

using Sound = frontend::AudioManager::SoundType;

// How long after a type choice opens a release over nothing starts closing the popup: the release of
// the tap that opened it must not close it again.
constexpr float kArmAfterSeconds = 1.0f;

void PlaySound(Sound sound) {
    if (frontend::AudioManager* audio = frontend::AudioManager::Instance.Get())
        audio->OnPlaySound(sound, nullptr, 0.0f);
}

[[nodiscard]] bool Shown(const engine::Ref<engine::Button>& button) {
    return button && button->GetObject().ActiveSelf();
}

}  // namespace

void ChooseBetweenPoolSoldiersScript::Awake() {
    // Closed: the choose buttons too, so that none stands ready with the types of no opening.
    HideChooseButtonsFrom(0);
    ShowRemoveButton(false);
    for (int level = 1; level <= 3; ++level)
        if (engine::Object* pip = Pip(level)) pip->SetActive(false);
    SetHoldFill(0.0f);
    if (_removeButton) _removeButton->RemoveAllListeners();
}

void ChooseBetweenPoolSoldiersScript::Update() {
    const engine::PrimaryPointer pointer = engine::Input::GetPrimaryPointer();
    if (checkForClick && pointer.up) {
        // The popup's own test of what lies behind the pointer: the colliders behind the panel (and the
        // figures) keep it open.
        if (const engine::Camera* camera = engine::Camera::Main()) {
            engine::PhysicsWorld& physics = engine::Engine::Get().GetService<engine::PhysicsWorld>();
            if (physics.PointerHit(*camera, pointer.position) == nullptr) DisableAll();
        }
    }

    if (!_isHoldingRemove) return;
    _currentHoldTime += engine::Time::DeltaTime();
    SetHoldFill(_currentHoldTime / _holdDuration);
    if (_currentHoldTime < _holdDuration) return;
    // The removal closes the popup itself, once: the unit's death need not close it as well.
    StopWatchingUnit();
    if (_curBaseUnit) _curBaseUnit->KillExternally();
    DisableAll();
    _isHoldingRemove = false;
    _currentHoldTime = 0.0f;
    SetHoldFill(0.0f);
}

void ChooseBetweenPoolSoldiersScript::SendListToChoose(
    const std::vector<std::shared_ptr<SoldierTypeObject>>& soldierTypeObjects,
    ActivateWithPoolFigureScript* figure, engine::Transform* uiTransform) {
    PlaySound(Sound::SHOW);
    SetUIToPosition(figure, uiTransform);
    checkForClick = false;

    // An empty figure has nothing to remove: what an occupied figure's opening showed goes.
    StopWatchingUnit();
    ShowRemoveButton(false);
    OnRemovePointerUp();
    for (int level = 1; level <= 3; ++level)
        if (engine::Object* pip = Pip(level)) pip->SetActive(false);

    const std::size_t used = std::min(soldierTypeObjects.size(), _soldierChoosers.size());
    battle::BaseUnit* stationed = figure != nullptr ? figure->BaseUnit() : nullptr;
    for (std::size_t i = 0; i < used; ++i) {
        ShowChooseButton(i, soldierTypeObjects[i]);
        if (!_soldierChoosers[i].ChooseButton) continue;
        if (auto* choose = _soldierChoosers[i].ChooseButton->GetComponent<ChooseButtonScript>()) {
            choose->ActivateWithPoolFigureScript = figure;
            choose->SetBaseUnitCurrentSoldier(stationed);
            choose->SoldierObject = soldierTypeObjects[i];
            choose->RemoveFromPoolSoldier = soldierTypeObjects[i];
        }
    }
    HideChooseButtonsFrom(used);
    StartCheckAfterSec();
}

void ChooseBetweenPoolSoldiersScript::SendListToChoose(
    const std::vector<PoolScript::SoldierObjectReplaceClass>& soldierObjectReplaceStructs,
    ActivateWithPoolFigureScript* figure, engine::Transform* uiTransform, BaseUnit* baseUnit) {
    // An absent unit counts as dead: there is nothing to upgrade.
    if (baseUnit == nullptr || baseUnit->UnitIsDead()) return;
    SetUIToPosition(figure, uiTransform);
    // A choice disarms the outside release, also one still being armed by an earlier type choice.
    checkForClick = false;
    if (m_arming.IsRunning()) engine::StopRoutine(m_arming);

    const std::size_t used = std::min(soldierObjectReplaceStructs.size(), _soldierChoosers.size());
    for (std::size_t i = 0; i < used; ++i) {
        const PoolScript::SoldierObjectReplaceClass& option = soldierObjectReplaceStructs[i];
        ShowChooseButton(i, option.ReplaceSoldierTypeObject);
        if (!_soldierChoosers[i].ChooseButton) continue;
        if (auto* choose = _soldierChoosers[i].ChooseButton->GetComponent<ChooseButtonScript>()) {
            choose->SetBaseUnitCurrentSoldier(baseUnit);
            choose->ActivateWithPoolFigureScript = figure;
            choose->SoldierObject = option.ReplaceSoldierTypeObject;
            choose->RemoveFromPoolSoldier = option.DisableSoldierTypeObjects;
            choose->ClickedBaseUnit(baseUnit);
        }
    }
    HideChooseButtonsFrom(used);
}

void ChooseBetweenPoolSoldiersScript::OnShowRemoveButton(ActivateWithPoolFigureScript* figure,
                                                         engine::Transform* uiTransform, BaseUnit* baseUnit) {
    if (baseUnit == nullptr || baseUnit->UnitIsDead() || uiTransform == nullptr) return;
    SetUIToPosition(figure, uiTransform);
    _curBaseUnit = baseUnit;
    WatchUnit(baseUnit);

    // The choose buttons of an earlier opening belong to another figure; the upgrade offer that follows
    // shows its own.
    HideChooseButtonsFrom(0);
    ShowRemoveButton(true);
    SetHoldFill(0.0f);
    _currentHoldTime = 0.0f;

    const std::shared_ptr<SoldierTypeObject>& type = baseUnit->SoldierObject();
    if (!type) return;
    for (int level = 1; level <= 3; ++level) {
        engine::Object* pip = Pip(level);
        if (pip == nullptr || type->MaxLevel < level)
            continue;  // pips above the chain's top keep their state
        pip->SetActive(true);
        if (auto* image = pip->GetComponent<engine::Image>())
            image->color = type->Level >= level ? m_colorUnlocked : m_notUnlocked;
    }
}

void ChooseBetweenPoolSoldiersScript::SetUIToPosition(ActivateWithPoolFigureScript* figure,
                                                      engine::Transform* uiTransform) {
    _activateWithPoolFigureScript = figure;
    if (uiTransform == nullptr) return;
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) return;
    const engine::Vector2 screen = camera->WorldToScreenPoint(uiTransform->Position());
    if (auto* rect = GetComponent<engine::RectTransform>())
        rect->PlaceAtScreenPoint(screen);
    else
        GetTransform().SetPosition({screen.x, screen.y, 0.0f});
}

void ChooseBetweenPoolSoldiersScript::OnRemovePointerDown() {
    _currentHoldTime = 0.0f;
    _isHoldingRemove = true;
}

void ChooseBetweenPoolSoldiersScript::OnRemovePointerUp() {
    _isHoldingRemove = false;
    _currentHoldTime = 0.0f;
    SetHoldFill(0.0f);
}

void ChooseBetweenPoolSoldiersScript::DisableAll() {
    if (_curBaseUnit) _curBaseUnit->EnableRangeObject(false);
    HideChooseButtonsFrom(0);
    for (const SoldierChooser& chooser : _soldierChoosers)
        if (chooser.ChooseButton) chooser.ChooseButton->RemoveAllListeners();
    ShowRemoveButton(false);
    // A hidden remove button hears no more of the pointer: a hold under way ends with the popup, or it
    // would remove the soldier later without anyone holding.
    OnRemovePointerUp();
    StopWatchingUnit();
    PlaySound(Sound::HIDE);
    for (int level = 1; level <= 3; ++level)
        if (engine::Object* pip = Pip(level)) pip->SetActive(false);
}

void ChooseBetweenPoolSoldiersScript::StartCheckAfterSec() {
    if (m_arming.IsRunning()) engine::StopRoutine(m_arming);
    m_arming = engine::StartRoutine(*this, CheckAfterSec());
}

engine::Routine ChooseBetweenPoolSoldiersScript::CheckAfterSec() {
    co_await engine::WaitGameSeconds(kArmAfterSeconds);
    checkForClick = true;
}

ActivateWithPoolFigureScript* ChooseBetweenPoolSoldiersScript::Figure() const noexcept {
    return _activateWithPoolFigureScript.Get();
}

void ChooseBetweenPoolSoldiersScript::SetHoldFill(float fill) {
    if (_removeHoldFillImage) _removeHoldFillImage->SetFillAmount(fill);
}

void ChooseBetweenPoolSoldiersScript::ShowRemoveButton(bool show) {
    if (_removeButton) _removeButton->GetObject().SetActive(show);
}

void ChooseBetweenPoolSoldiersScript::HideChooseButtonsFrom(std::size_t first) {
    for (std::size_t i = first; i < _soldierChoosers.size(); ++i) {
        const engine::Ref<engine::Button>& button = _soldierChoosers[i].ChooseButton;
        if (!button) continue;
        button->GetObject().SetActive(false);
        // A hidden button no longer closes the popup when the unit it was opened for dies.
        if (auto* choose = button->GetComponent<ChooseButtonScript>()) choose->ForgetBaseUnit();
    }
}

void ChooseBetweenPoolSoldiersScript::ShowChooseButton(std::size_t index,
                                                       const std::shared_ptr<SoldierTypeObject>& picture) {
    const SoldierChooser& chooser = _soldierChoosers[index];
    if (chooser.ChooseButton) chooser.ChooseButton->GetObject().SetActive(true);
    if (chooser.clickAblePoolSoldier) chooser.clickAblePoolSoldier->SetImages(picture);
}

void ChooseBetweenPoolSoldiersScript::WatchUnit(BaseUnit* unit) {
    if (m_watchedUnit.Get() == unit) return;
    StopWatchingUnit();
    if (unit == nullptr) return;
    m_watchedUnit = unit;
    unit->OnDeathAction.Subscribe(this, &ChooseBetweenPoolSoldiersScript::OnWatchedUnitDied);
}

void ChooseBetweenPoolSoldiersScript::StopWatchingUnit() {
    if (BaseUnit* unit = m_watchedUnit.Get())
        unit->OnDeathAction.Unsubscribe(this, &ChooseBetweenPoolSoldiersScript::OnWatchedUnitDied);
    m_watchedUnit = nullptr;
}

void ChooseBetweenPoolSoldiersScript::OnWatchedUnitDied() {
    // Closed already (by an upgrade button listening to the same death, say): nothing to do.
    if (Shown(_removeButton)) DisableAll();
}

engine::Object* ChooseBetweenPoolSoldiersScript::Pip(int level) const noexcept {
    switch (level) {
        case 1:
            return _goLevel1.Get();
        case 2:
            return _goLevel2.Get();
        case 3:
            return _goLevel3.Get();
        default:
            return nullptr;
    }
}

GW_REGISTER_COMPONENT(ChooseBetweenPoolSoldiersScript);

}  // namespace battle
