#include "campaign/ProgressionManager.h"

#include <string>

#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "battledata/LevelData.h"
#include "battledata/SoldierTypeObject.h"
#include "campaign/ChooseSoldierUI.h"
#include "campaign/ILevelSelectionLogic.h"
#include "campaign/UnlockProgressionElement.h"
#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace campaign {

GW_REGISTER_COMPONENT(ProgressionManager);

void ProgressionManager::Awake() {
    if (!Instance.Claim(*this)) {
        // The manager of the first map goes on; this copy only brought the new map's labels and panel.
        Instance->TakeOverSceneReferences(*this);
        engine::Destroy(GetObject());
        return;
    }
    engine::Engine::Get().DontDestroyOnLoad(GetObject());
}

void ProgressionManager::TakeOverSceneReferences(ProgressionManager& newcomer) {
    // A reference the newcomer leaves empty (a level scene's copy has no map UI) keeps ours: it is
    // either gone already, and tests absent, or still alive and still ours.
    if (newcomer._collectedStarsText) _collectedStarsText = newcomer._collectedStarsText;
    if (!newcomer._unlockProgressionList.empty()) _unlockProgressionList = newcomer._unlockProgressionList;
    if (newcomer._proceedButton) _proceedButton = newcomer._proceedButton;
    if (newcomer._chooseSoldierUI) _chooseSoldierUI = newcomer._chooseSoldierUI;
    if (newcomer._soldierMinMaxText) _soldierMinMaxText = newcomer._soldierMinMaxText;
    // The new map's placement area is empty, and the count is the number of cards in it.
    _curSoldiers = 0;
}

// ---------------------------------------------------------------------------------------------
// Star accounts

std::int32_t ProgressionManager::Read(const std::shared_ptr<VeskValueSystem::IntegerValueData>& key) {
    if (!key) return 0;
    VeskValueSystem::GlobalSettings* store = VeskValueSystem::GlobalSettings::Instance.Get();
    return store != nullptr ? store->GetValue(key) : 0;
}

void ProgressionManager::Add(const std::shared_ptr<VeskValueSystem::IntegerValueData>& key, int amount,
                             const char* operation) {
    VeskValueSystem::GlobalSettings* store = VeskValueSystem::GlobalSettings::Instance.Get();
    if (store == nullptr) {
        engine::Log::Error(std::string("ProgressionManager/") + operation + ": no global settings to keep " +
                               std::to_string(amount) + " stars in",
                           this);
        return;
    }
    store->AddValue(key, static_cast<std::int32_t>(amount));
}

int ProgressionManager::CollectedStars() const {
    return Read(_collectedStars);
}

int ProgressionManager::NonLevelStarsValue() const {
    return Read(_nonLevelStars);
}

int ProgressionManager::InvestedStars() const {
    return Read(m_iValueInvestedStars);
}

int ProgressionManager::iStarsToInvest() const {
    // The map hands over the level stars alone, so the non-level stars are added here and nowhere else.
    return CollectedStars() + NonLevelStarsValue() - InvestedStars();
}

int ProgressionManager::CurrentCollectedStars() {
    const ProgressionManager* manager = Instance.Get();
    return manager != nullptr ? manager->CollectedStars() : 0;
}

void ProgressionManager::UpdateCollectedStars(int totalSarsCount) {
    VeskValueSystem::GlobalSettings* store = VeskValueSystem::GlobalSettings::Instance.Get();
    if (store == nullptr) {
        engine::Log::Error("ProgressionManager/UpdateCollectedStars: no global settings to keep " +
                               std::to_string(totalSarsCount) + " stars in",
                           this);
    } else {
        store->SetValue(_collectedStars, static_cast<std::int32_t>(totalSarsCount));
    }
    UpdateStarsUI();
}

void ProgressionManager::UpdateStarsUI() {
    if (engine::Text* label = _collectedStarsText.Get()) label->text = std::to_string(iStarsToInvest());
}

void ProgressionManager::AddNonLevelStars(int _iStarsToAdd) {
    Add(_nonLevelStars, _iStarsToAdd, "AddNonLevelStars");
}

void ProgressionManager::InvestStars(int m_iInvest) {
    Add(m_iValueInvestedStars, m_iInvest, "InvestStars");
    UpdateStarsUI();
}

// ---------------------------------------------------------------------------------------------
// The pre-level pick

void ProgressionManager::CheckMinMaxSoldiers() {
    const ILevelSelectionLogic* map = ILevelSelectionLogic::Instance.Get();
    const LevelList* clicked = map != nullptr ? map->LastClickedLevel() : nullptr;
    if (clicked != nullptr && clicked->LevelData) {
        _maxSoldiers = clicked->LevelData->BuildingsCount();
    } else {
        // A pick panel shown before any level was clicked (say, active in the scene file).
        engine::Log::Warning(
            "ProgressionManager/CheckMinMaxSoldiers: no clicked level with level data; the "
            "limit stays " +
                std::to_string(_maxSoldiers),
            this);
    }
    const int max = _maxSoldiers;
    if (ChooseSoldierUI* panel = _chooseSoldierUI.Get()) panel->ActivateSoldiers(_curSoldiers < max);
    if (engine::Button* proceed = _proceedButton.Get()) proceed->interactable = _curSoldiers >= _minSoldiers;
    if (engine::Text* label = _soldierMinMaxText.Get())
        label->text = std::to_string(_curSoldiers) + " / " + std::to_string(max);
}

void ProgressionManager::AddSoldier(std::shared_ptr<battle::SoldierTypeObject> /*soldierTypeObject*/) {
    ++_curSoldiers;
    CheckMinMaxSoldiers();
}

void ProgressionManager::SubstractSoldier(std::shared_ptr<battle::SoldierTypeObject> /*soldierTypeObject*/) {
    --_curSoldiers;
    CheckMinMaxSoldiers();
}

}  // namespace campaign
