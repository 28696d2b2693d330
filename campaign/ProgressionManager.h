#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "VeskEngine/ValueSystem/ValueData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace battle {
class SoldierTypeObject;
}

namespace campaign {

class ChooseSoldierUI;
class UnlockProgressionElement;

/// The star economy and the pre-level pick count. Stars live in the global value store under three whole
/// number keys: the collected stars (the stars of every level result, handed over by the map at each of
/// its set-ups), the non-level stars (granted by events) and the invested stars (spent on progression
/// elements). Each star counts once: the spendable stars are collected + non-level - invested, and the
/// map's star label shows them.
///
/// The first manager survives scene loads and stays for the whole run. Every later map brings a copy of
/// its own; that newcomer hands over the map's label, pick panel, proceed button and count label (the
/// ones of the map before are gone by then), the pick count starts again at 0 because the new map's
/// placement area is empty, and the newcomer removes its whole object. So the object that carries the
/// manager must hold nothing else of the map.
class ProgressionManager final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v);

    /// The manager of the run; absent until the first one is set up, never cleared.
    static inline engine::SceneService<ProgressionManager> Instance;

    /// Takes the role and keeps its object across scene loads; a later copy hands over its scene
    /// references, sets the pick count to 0 and removes its whole object instead.
    void Awake() override;

    // Star accounts. A value the store does not hold, a key left empty and a missing store read as 0.
    /// The collected stars: the stars of all level results, the threshold of element and pick cards.
    [[nodiscard]] int CollectedStars() const;
    /// The key of the non-level stars.
    [[nodiscard]] const std::shared_ptr<VeskValueSystem::IntegerValueData>& NonLevelStars() const noexcept {
        return _nonLevelStars;
    }
    /// The non-level stars.
    [[nodiscard]] int NonLevelStarsValue() const;
    /// The key of the invested stars.
    [[nodiscard]] const std::shared_ptr<VeskValueSystem::IntegerValueData>& ValueInvestedStars()
        const noexcept {
        return m_iValueInvestedStars;
    }
    /// The invested stars.
    [[nodiscard]] int InvestedStars() const;
    /// The spendable stars: collected + non-level - invested.
    [[nodiscard]] int iStarsToInvest() const;

    /// The collected stars of the running manager, 0 without one (a level played on its own).
    [[nodiscard]] static int CurrentCollectedStars();

    /// Sets the collected stars (announced) to the stars of all level results, then refreshes the label.
    void UpdateCollectedStars(int totalSarsCount);
    /// Shows the spendable stars on the star label, when there is one.
    void UpdateStarsUI();
    /// Adds to the non-level stars (announced); the label shows them at its next refresh.
    void AddNonLevelStars(int _iStarsToAdd);
    /// Adds to the invested stars (announced), then refreshes the label.
    void InvestStars(int m_iInvest);

    // The pre-level pick.
    /// Takes the limit from the clicked level's barracks count, lets the home cards be picked up only
    /// below it, lets the proceed button work from the minimum on and shows "<count> / <limit>".
    void CheckMinMaxSoldiers();
    /// One more card placed, then the check.
    void AddSoldier(std::shared_ptr<battle::SoldierTypeObject> soldierTypeObject);
    /// One card fewer placed, then the check.
    void SubstractSoldier(std::shared_ptr<battle::SoldierTypeObject> soldierTypeObject);

    // Editor fields, star members first.
    std::shared_ptr<VeskValueSystem::IntegerValueData> _collectedStars;
    std::shared_ptr<VeskValueSystem::IntegerValueData> _nonLevelStars;
    std::shared_ptr<VeskValueSystem::IntegerValueData> m_iValueInvestedStars;
    /// The map's star label: the spendable stars.
    engine::Ref<engine::Text> _collectedStarsText;
    /// Not read.
    std::vector<engine::Ref<UnlockProgressionElement>> _unlockProgressionList;
    /// Most cards that can be placed; overwritten from the clicked level at every check.
    int _maxSoldiers = 4;
    /// Fewest placed cards for the proceed button to work.
    int _minSoldiers = 1;
    engine::Ref<engine::Button> _proceedButton;
    engine::Ref<ChooseSoldierUI> _chooseSoldierUI;
    /// Shows the count, " / " and the limit.
    engine::Ref<engine::Text> _soldierMinMaxText;
    /// The pick count: the number of cards in the placement area.
    int _curSoldiers = 0;

private:
    /// A newcomer's map references replace ours (those of an earlier map, gone by now).
    void TakeOverSceneReferences(ProgressionManager& newcomer);
    [[nodiscard]] static std::int32_t Read(const std::shared_ptr<VeskValueSystem::IntegerValueData>& key);
    void Add(const std::shared_ptr<VeskValueSystem::IntegerValueData>& key, int amount,
             const char* operation);
};

template <class V>
void ProgressionManager::Reflect(V& v) {
    v("_collectedStars", _collectedStars);
    v("_nonLevelStars", _nonLevelStars);
    v("m_iValueInvestedStars", m_iValueInvestedStars);
    v("_collectedStarsText", _collectedStarsText);
    v("_unlockProgressionList", _unlockProgressionList);
    v("_maxSoldiers", _maxSoldiers);
    v("_minSoldiers", _minSoldiers);
    v("_proceedButton", _proceedButton);
    v("_chooseSoldierUI", _chooseSoldierUI);
    v("_soldierMinMaxText", _soldierMinMaxText);
    v("_curSoldiers", _curSoldiers);
    v.Method("UpdateCollectedStars", &ProgressionManager::UpdateCollectedStars);
    v.Method("UpdateStarsUI", &ProgressionManager::UpdateStarsUI);
    v.Method("AddNonLevelStars", &ProgressionManager::AddNonLevelStars);
    v.Method("InvestStars", &ProgressionManager::InvestStars);
    v.Method("CheckMinMaxSoldiers", &ProgressionManager::CheckMinMaxSoldiers);
    v.Method("AddSoldier", &ProgressionManager::AddSoldier);
    v.Method("SubstractSoldier", &ProgressionManager::SubstractSoldier);
}

}  // namespace campaign
