#pragma once

#include <memory>
#include <vector>

#include "battle/pool/PoolSoldier.h"
#include "battle/units/DisableGroupComponent.h"
#include "battledata/SoldierType.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"
#include "engine/core/Signal.h"

namespace engine {
class Slider;
class Transform;
}  // namespace engine

namespace battle {

class ActivateWithPoolFigureScript;
class BaseBuilding;
class BaseUnit;
class ChooseBetweenPoolSoldiersScript;
class HighlightManager;
class SoldierTypeObject;

/// The level's soldier pool: the fixed row of slots at the edge of the field where villagers arrive
/// over time, where barracks take villagers and hand trained soldiers back, where bought and granted
/// soldiers land and from which figures take the soldiers they station. It also binds the barracks to
/// the level's picked soldier types and decides which hints pulse when the player taps something that
/// has no soldier for it.
///
/// Every search runs over the slots in list order. A scene singleton: a second pool removes its own
/// component. A member of obstacle groups, which can empty it.
class PoolScript final : public DisableGroupComponent {
public:
    /// A list of soldier types in priority order (a figure's accepted types, the types to choose from).
    using SoldierTypeList = std::vector<std::shared_ptr<SoldierTypeObject>>;

    /// One upgrade option handed to the chooser popup.
    struct SoldierObjectReplaceClass {
        /// The type now stationed on the figure; its BaseUpgradeSoldier is what the upgrade takes from
        /// the pool.
        std::shared_ptr<SoldierTypeObject> DisableSoldierTypeObjects;
        /// The type to station instead (the next level).
        std::shared_ptr<SoldierTypeObject> ReplaceSoldierTypeObject;
    };

    template <class V>
    void Reflect(V& v) {
        DisableGroupComponent::Reflect(v);
        v("nextSpawnGraphSlider", nextSpawnGraphSlider);
        v("spawn", spawn);
        v("_spawnEverySeconds", _spawnEverySeconds);
        v("_spawnEverySecondsDay", _spawnEverySecondsDay);
        v("_poolSoldiers", _poolSoldiers);
        v("curPoolSoldier", curPoolSoldier);
        v("_baseBuildings", _baseBuildings);
        v("_untrainedSoldier", _untrainedSoldier);
        v("_disabledSoldier", _disabledSoldier);
        v("_chooseBetweenPoolSoldiersScript", _chooseBetweenPoolSoldiersScript);
        v("m_highlightManager", m_highlightManager);
        v("m_iBuildingCounter", m_iBuildingCounter);
        v.Method("OnProgressFinished", &PoolScript::OnProgressFinished);
        v.Method("PlaceSoldierInPool", &PoolScript::PlaceSoldierInPool);
        v.Method("OnAddUntrainedVillager", &PoolScript::OnAddUntrainedVillager);
        v.Method("ReduceTimeOfSpawn", &PoolScript::ReduceTimeOfSpawn);
        v.Method("UpgradeSoldiersIfEnough", &PoolScript::UpgradeSoldiersIfEnough);
        v.Method("CheckAvaliabilityOfSoldiers", &PoolScript::CheckAvaliabilityOfSoldiers);
        v.Method("HighlightTimeAndBuyButton", &PoolScript::HighlightTimeAndBuyButton);
        v.Method("HighLightBarrack", &PoolScript::HighLightBarrack);
        v.Method("HighlightBuyButton", &PoolScript::HighlightBuyButton);
        v.Method("StopFastForward", &PoolScript::StopFastForward);
        v.Method("DisableInteraction", &PoolScript::DisableInteraction);
    }

    /// The scene's pool; claimed when the pool wakes, never cleared, so it tests absent once the level
    /// scene that held it is gone.
    static inline engine::SceneService<PoolScript> Instance;

    /// The pool changed: a villager arrived by the timer, a soldier arrived (also when it found no
    /// slot), a soldier was taken out by kind or for a chooser button. Figures raise it too after they
    /// stationed a soldier. Barracks and figures listen.
    engine::Signal<> OnNewSoldierTrained;
    /// A barracks was registered.
    engine::Signal<> OnAddBuildingAction;

    // Hooks.
    /// Claims Instance (a second pool removes its own component) and starts the first countdown, so the
    /// first villager arrives after one full interval.
    void Awake() override;
    /// The villager timer, in game time.
    void Update() override;

    // Queries and take-outs.

    /// Whether a slot holds a soldier of this kind.
    [[nodiscard]] bool SoldierOfTypeIsAvaliable(SoldierType soldierType) const noexcept;
    /// Empties the first slot holding this kind and raises OnNewSoldierTrained; false (and nothing
    /// changes) when no slot holds one.
    bool GetSpecSoldierFromPool(SoldierType soldierType);
    /// Takes the first listed type that a slot holds (the very asset; list order before slot order) and
    /// returns it, raising nothing: the figure raises OnNewSoldierTrained once it stationed the soldier.
    /// Returns the empty-slot type, changing nothing, when no listed type waits.
    [[nodiscard]] std::shared_ptr<SoldierTypeObject> GetOneOfSoldiersInList(
        const SoldierTypeList& soldierTypes);
    /// Empties the first slot holding `soldierTypeObj`'s level-1 asset (its BaseUpgradeSoldier) and raises
    /// OnNewSoldierTrained; no such slot (or no type): nothing.
    void DisableSpecSoldierFromPool(const std::shared_ptr<SoldierTypeObject>& soldierTypeObj);
    /// Whether a slot holds one of the listed assets; `figure` is not read.
    [[nodiscard]] bool OnlyCheckIfSoldiersAreAvailable(
        const SoldierTypeList& soldierTypes, const ActivateWithPoolFigureScript* figure = nullptr) const;
    /// Collects the distinct listed assets the slots hold, in slot order; with two or more, opens the
    /// chooser popup at `uiTransform` for `figure` with them and returns true. Else false, nothing opens.
    bool CheckIfMoreThanOneTypeIsAvailable(const SoldierTypeList& soldierTypes,
                                           engine::Transform* uiTransform,
                                           ActivateWithPoolFigureScript* figure);
    /// The upgrade offer for an occupied figure: when `soldierInTower` has a next level, hands the popup
    /// one option (stationed type, next level) if a slot holds a soldier of the same kind, or no option
    /// if none does. Without a next level nothing is sent. `soldierTypes` is not read; `baseUnit` is the
    /// stationed unit (absent counts as dead in the popup).
    void CheckWithWhatSoldierCanBeUpgradedOrReplaced(const SoldierTypeList* soldierTypes,
                                                     ActivateWithPoolFigureScript* figure,
                                                     const std::shared_ptr<SoldierTypeObject>& soldierInTower,
                                                     engine::Transform* uiTransform, BaseUnit* baseUnit);

    // Arrivals and settings.

    /// A soldier arrives (trained, bought or granted): the arrival sound, placement, the pool's marker
    /// pulses and OnNewSoldierTrained is raised, even when it found no slot. Arrivals do not count on the
    /// villager counter.
    void OnProgressFinished(const std::shared_ptr<SoldierTypeObject>& trainedSoldierObj);
    /// Puts the soldier in the first free slot, else over the first villager (which is lost), else
    /// drops it without a word.
    void PlaceSoldierInPool(const std::shared_ptr<SoldierTypeObject>& trainedSoldierObj);
    /// That many villagers arrive through OnProgressFinished.
    void OnAddUntrainedVillager(int _iTrainingAmount);
    /// Shortens the villager interval by `reduceAmount` (a negative amount lengthens it), to no less than
    /// 1 s; the countdown under way keeps its value, the new interval applies from the next arrival.
    void ReduceTimeOfSpawn(float reduceAmount);
    /// Merges the first pair of slots holding the same asset that has a next level into one soldier of
    /// that level (arriving through OnProgressFinished). At most one pair per call.
    void UpgradeSoldiersIfEnough();
    /// Raises OnNewSoldierTrained, so every listener checks the pool again.
    void CheckAvaliabilityOfSoldiers();
    /// Makes every PoolSoldier of the scene a slot and every BaseBuilding a registered barracks, in
    /// scene order. A tool for building scenes: at run time it would make figures' pictures slots.
    void FindPoolSoldiers();

    // Barracks, hints and the end of the match.

    /// Registers a barracks and binds it to the level's picked type at `_iSiblingIndex` (its index among
    /// its siblings). A barracks without a picked type stays unregistered; one past the count of picked
    /// types is deactivated; a registered one is not registered twice.
    void AddBuildingIfNotExist(BaseBuilding& baseBuilding, int _iSiblingIndex);
    /// Makes the pool a listener of the barracks' training-finished event (once; a listener already
    /// there is not added again). Closing a barracks removes only this listener.
    void SubscribeOnBuilding(BaseBuilding& baseBuilding);
    /// The hints after a tap that found no accepted soldier: with no villager waiting the time bar and
    /// buy markers pulse, else every registered barracks bound to a listed kind pulses.
    void HiglightTipsForDisabledSoldierType(const SoldierTypeList& soldierTypes);
    /// The villager time bar and buy markers pulse.
    void HighlightTimeAndBuyButton();
    /// The barracks' own marker pulses; an absent barracks does nothing.
    void HighLightBarrack(BaseBuilding* _baseBuilding);
    /// The buy marker pulses.
    void HighlightBuyButton();
    /// Switches fast forward off through the FastForward component on the pool's own object (at a win or
    /// a loss); without one nothing happens.
    void StopFastForward();

    // As a member of obstacle groups.

    /// Empties every slot, whatever `enable` says; raises nothing and leaves the villager counter.
    void DisableInteraction(bool enable) override;
    /// Nothing: the pool serves itself.
    void AssignPoolToObject(const engine::Ref<DisableGroupComponent>& poolScript) override;
    /// Whether `baseBuilding` is registered.
    [[nodiscard]] bool IsRegistered(const BaseBuilding& baseBuilding) const noexcept;

    // Properties.

    /// The registered barracks, in registration order.
    [[nodiscard]] const std::vector<engine::Ref<BaseBuilding>>& BaseBuildings() const noexcept {
        return _baseBuildings;
    }
    /// The empty-slot type: what a free slot and an empty figure show.
    [[nodiscard]] const std::shared_ptr<SoldierTypeObject>& DisabledSoldier() const noexcept {
        return _disabledSoldier;
    }
    /// The villager type.
    [[nodiscard]] const std::shared_ptr<SoldierTypeObject>& UntrainedSoldier() const noexcept {
        return _untrainedSoldier;
    }
    /// The scene's chooser popup; may be absent.
    [[nodiscard]] const engine::Ref<battle::ChooseBetweenPoolSoldiersScript>&
    ChooseBetweenPoolSoldiersScript() const noexcept {
        return _chooseBetweenPoolSoldiersScript;
    }

    // Editor fields.
    engine::Ref<engine::Slider> nextSpawnGraphSlider;  ///< progress towards the next villager, 0 to 1
    float spawn = 0.0f;                                ///< seconds to the next villager
    float _spawnEverySeconds = 10.0f;                  ///< the villager interval
    float _spawnEverySecondsDay = 0.0f;                ///< the interval of the countdown under way
    std::vector<engine::Ref<PoolSoldier>> _poolSoldiers;
    int curPoolSoldier = 0;  ///< villagers the timer brought, less every take-out; gates the timer
    std::vector<engine::Ref<BaseBuilding>> _baseBuildings;
    std::shared_ptr<SoldierTypeObject> _untrainedSoldier;
    std::shared_ptr<SoldierTypeObject> _disabledSoldier;
    engine::Ref<battle::ChooseBetweenPoolSoldiersScript> _chooseBetweenPoolSoldiersScript;
    engine::Ref<HighlightManager> m_highlightManager;
    int m_iBuildingCounter = 0;  ///< barracks registered so far

private:
    /// Holds `type` in `slot` with its full picture.
    static void PutInSlot(PoolSoldier& slot, const std::shared_ptr<SoldierTypeObject>& type);
    void EmptySlot(PoolSoldier& slot);
    void PulsePoolMarker();
};

}  // namespace battle
