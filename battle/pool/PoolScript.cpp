/*
 * Keeps the level's row of soldier slots: a timer and the barracks fill them, and figures take
 * soldiers out by kind or by exact type. An empty slot is not null but holds _disabledSoldier, so
 * finding a free place and freeing one both rely on that type. Update brings villagers on the
 * timer, while trained soldiers and villagers given at once come through OnProgressFinished.
 * OnNewSoldierTrained is raised for arrivals and for some take-outs too, as a sign to check the
 * pool again.
 */
#include "battle/pool/PoolScript.h"

#include <algorithm>

#include "battle/barracks/BaseBuilding.h"
#include "battle/hints/HighlightManager.h"
#include "battle/match/FastForward.h"
#include "battle/popup/ChooseBetweenPoolSoldiersScript.h"
#include "battle/waves/SpawnManager.h"
#include "battledata/LevelData.h"
#include "battledata/SoldierTypeObject.h"
#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "frontend/AudioManager.h"

namespace battle {

// A second pool destroys its own component and returns before its timer is set.
void PoolScript::Awake() {
    if (!Instance.Claim(*this)) {
        engine::Engine::Get().Destroy(*this);
        return;
    }
    // Without these two types the pool can neither take villagers in nor free a slot.
    if (!_untrainedSoldier) engine::Log::Error("PoolScript: no villager type (_untrainedSoldier)", this);
    if (!_disabledSoldier) engine::Log::Error("PoolScript: no empty-slot type (_disabledSoldier)", this);
    // The countdown begins at the full interval, so the first villager comes after that time and
    // not at once. _spawnEverySecondsDay remembers the length the running countdown started with.
    spawn = _spawnEverySeconds;
    _spawnEverySecondsDay = _spawnEverySeconds;
}

void PoolScript::Update() {
    // Once the count reaches the number of slots, the countdown and the slider both stand still
    // until a take-out lowers it.
    if (curPoolSoldier >= static_cast<int>(_poolSoldiers.size())) return;
    if (spawn <= 0.0f) {
        PoolSoldier* freeSlot = nullptr;
        for (const engine::Ref<PoolSoldier>& slot : _poolSoldiers)
            if (slot && slot->Holds(SoldierType::Disabled)) {
                freeSlot = slot.Get();
                break;
            }
        // A full pool keeps the villager waiting: it comes in the first frame a slot is free.
        if (freeSlot == nullptr || !_untrainedSoldier) return;
        // The slot is filled before the event, so a listener that searches the pool already finds
        // the villager.
        PutInSlot(*freeSlot, _untrainedSoldier);
        OnNewSoldierTrained.Raise();
        PulsePoolMarker();
        // A listener may have taken a soldier out during the event and lowered the count; adding
        // one afterwards gives the same sum in either order.
        ++curPoolSoldier;
        // The new countdown picks up whatever ReduceTimeOfSpawn has made of the interval. Both
        // fields are set together so that the slider divides by the length this countdown really
        // has.
        spawn = _spawnEverySeconds;
        _spawnEverySecondsDay = _spawnEverySeconds;
    }
    spawn -= engine::Time::DeltaTime();
    // With an interval of 10 seconds and 4 left, the slider stands at 1 - 4 / 10 = 0.6. The test
    // on the interval keeps a length of zero out of the division.
    if (nextSpawnGraphSlider && _spawnEverySecondsDay > 0.0f)
        nextSpawnGraphSlider->SetValue(1.0f - spawn / _spawnEverySecondsDay);
}

// ---------------------------------------------------------------------------------------------
// Queries and take-outs

bool PoolScript::SoldierOfTypeIsAvaliable(SoldierType soldierType) const noexcept {
    // Asks for the kind, not for one exact type object, and skips slot references that are empty.
    return std::any_of(
        _poolSoldiers.begin(), _poolSoldiers.end(),
        [soldierType](const engine::Ref<PoolSoldier>& slot) { return slot && slot->Holds(soldierType); });
}

// Takes the first match in row order. The slot is freed and the count lowered before the event, so
// listeners see the pool without that soldier; when nothing matches, nothing changes and no event
// is raised.
bool PoolScript::GetSpecSoldierFromPool(SoldierType soldierType) {
    for (const engine::Ref<PoolSoldier>& slot : _poolSoldiers) {
        if (!slot || !slot->Holds(soldierType)) continue;
        EmptySlot(*slot);
        --curPoolSoldier;
        OnNewSoldierTrained.Raise();
        return true;
    }
    return false;
}

// Returns the type it took out, or the empty-slot type when no wanted soldier is there, so a
// caller tells failure by that type and not by null. With a row of B, A and a wish list of A, B,
// it takes A.
std::shared_ptr<SoldierTypeObject> PoolScript::GetOneOfSoldiersInList(const SoldierTypeList& soldierTypes) {
    // The figure's priority decides, not the place in the row.
    for (const std::shared_ptr<SoldierTypeObject>& wanted : soldierTypes) {
        if (!wanted) continue;
        for (const engine::Ref<PoolSoldier>& slot : _poolSoldiers) {
            // Compares type objects, so two types of the same kind do not stand in for each other
            // here.
            if (!slot || slot->ActiveSoldier() != wanted) continue;
            EmptySlot(*slot);
            --curPoolSoldier;
            return wanted;
        }
    }
    return _disabledSoldier;
}

// Takes out the base type of the given soldier, not the type itself, so an upgraded soldier is
// paid for with its base form. Without a match the pool stays as it is and no event is raised.
void PoolScript::DisableSpecSoldierFromPool(const std::shared_ptr<SoldierTypeObject>& soldierTypeObj) {
    if (!soldierTypeObj) return;
    const std::shared_ptr<SoldierTypeObject> base = soldierTypeObj->BaseUpgradeSoldier();
    for (const engine::Ref<PoolSoldier>& slot : _poolSoldiers) {
        if (!slot || slot->ActiveSoldier() != base) continue;
        EmptySlot(*slot);
        --curPoolSoldier;
        OnNewSoldierTrained.Raise();
        return;
    }
}

// Only looks and takes nothing out. Slots without a type are skipped, so a null entry in the list
// cannot match one of them.
bool PoolScript::OnlyCheckIfSoldiersAreAvailable(const SoldierTypeList& soldierTypes,
                                                 const ActivateWithPoolFigureScript* /*figure*/) const {
    for (const engine::Ref<PoolSoldier>& slot : _poolSoldiers) {
        if (!slot || !slot->ActiveSoldier()) continue;
        if (std::find(soldierTypes.begin(), soldierTypes.end(), slot->ActiveSoldier()) != soldierTypes.end())
            return true;
    }
    return false;
}

// Gathers each listed type once and opens the chooser from two types on. A row of A, B, A, C with
// a list of C, A gives A, C, so the player is asked. False means there were no types or just one
// to choose from; true is returned even when no popup is set.
bool PoolScript::CheckIfMoreThanOneTypeIsAvailable(const SoldierTypeList& soldierTypes,
                                                   engine::Transform* uiTransform,
                                                   ActivateWithPoolFigureScript* figure) {
    // The buttons follow the row, not the figure's priority.
    SoldierTypeList collected;
    for (const engine::Ref<PoolSoldier>& slot : _poolSoldiers) {
        if (!slot || !slot->ActiveSoldier()) continue;
        const std::shared_ptr<SoldierTypeObject>& held = slot->ActiveSoldier();
        const bool listed = std::find(soldierTypes.begin(), soldierTypes.end(), held) != soldierTypes.end();
        const bool known = std::find(collected.begin(), collected.end(), held) != collected.end();
        if (listed && !known) collected.push_back(held);
    }
    if (collected.size() < 2) return false;
    if (_chooseBetweenPoolSoldiersScript)
        _chooseBetweenPoolSoldiersScript->SendListToChoose(collected, figure, uiTransform);
    return true;
}

// Offers the next upgrade for the soldier in the tower, with one option at most, because the
// search stops at the first slot of the same kind. The list goes to the popup even when it is
// empty, and no soldier leaves the pool here.
void PoolScript::CheckWithWhatSoldierCanBeUpgradedOrReplaced(
    const SoldierTypeList* /*soldierTypes*/, ActivateWithPoolFigureScript* figure,
    const std::shared_ptr<SoldierTypeObject>& soldierInTower, engine::Transform* uiTransform,
    BaseUnit* baseUnit) {
    if (!soldierInTower || !soldierInTower->NextUpgradeSoldier()) return;
    // Any soldier of the same kind offers the upgrade, whatever its level.
    std::vector<SoldierObjectReplaceClass> options;
    for (const engine::Ref<PoolSoldier>& slot : _poolSoldiers) {
        if (!slot || !slot->Holds(soldierInTower->SoldierType())) continue;
        options.push_back({soldierInTower, soldierInTower->NextUpgradeSoldier()});
        break;
    }
    if (_chooseBetweenPoolSoldiersScript)
        _chooseBetweenPoolSoldiersScript->SendListToChoose(options, figure, uiTransform, baseUnit);
}

// ---------------------------------------------------------------------------------------------
// Arrivals and settings

void PoolScript::OnProgressFinished(const std::shared_ptr<SoldierTypeObject>& trainedSoldierObj) {
    if (frontend::AudioManager* audio = frontend::AudioManager::Instance.Get())
        audio->OnPlaySound(frontend::AudioManager::SoundType::VILLAGEROVERTIME, nullptr, 0.0f);
    // Placed before the event, so listeners find the soldier in its slot. The sound, pulse and
    // event happen even when the placement finds no room.
    PlaceSoldierInPool(trainedSoldierObj);
    PulsePoolMarker();
    OnNewSoldierTrained.Raise();
}

// The two passes must stay apart: in a row of soldier, villager, empty, a single pass would
// replace the villager although the third slot is free.
void PoolScript::PlaceSoldierInPool(const std::shared_ptr<SoldierTypeObject>& trainedSoldierObj) {
    for (const engine::Ref<PoolSoldier>& slot : _poolSoldiers)
        if (slot && slot->Holds(SoldierType::Disabled)) {
            PutInSlot(*slot, trainedSoldierObj);
            return;
        }
    // A full pool gives a waiting villager's place to the soldier; with no villager the soldier is lost.
    for (const engine::Ref<PoolSoldier>& slot : _poolSoldiers)
        if (slot && slot->Holds(SoldierType::Untrained)) {
            PutInSlot(*slot, trainedSoldierObj);
            return;
        }
}

// Each villager arrives on its own, with its own sound, pulse and event; an amount of zero or less
// adds none.
void PoolScript::OnAddUntrainedVillager(int _iTrainingAmount) {
    for (int i = 0; i < _iTrainingAmount; ++i) OnProgressFinished(_untrainedSoldier);
}

// Affects the next countdown and leaves the running one at its old length. The interval never
// drops below one second: 5 reduced by 10 gives 1.
void PoolScript::ReduceTimeOfSpawn(float reduceAmount) {
    _spawnEverySeconds = std::max(_spawnEverySeconds - reduceAmount, 1.0f);
}

// Merges at most one pair per call, the first two slots holding the same type that has a next
// upgrade. In a full row of A, B, A, slots 0 and 2 are emptied and the upgraded soldier goes into
// slot 0.
void PoolScript::UpgradeSoldiersIfEnough() {
    for (std::size_t a = 0; a < _poolSoldiers.size(); ++a) {
        for (std::size_t b = 0; b < _poolSoldiers.size(); ++b) {
            if (a == b || !_poolSoldiers[a] || !_poolSoldiers[b]) continue;
            // Copies the pointer, because emptying the slot below replaces what the slot holds
            // while this type is still in use.
            const std::shared_ptr<SoldierTypeObject> held = _poolSoldiers[a]->ActiveSoldier();
            if (!held || held != _poolSoldiers[b]->ActiveSoldier() || !held->NextUpgradeSoldier()) continue;
            const std::shared_ptr<SoldierTypeObject> next = held->NextUpgradeSoldier();
            // Both slots are emptied before the upgraded soldier arrives, so it finds a free one
            // and need not displace a villager.
            EmptySlot(*_poolSoldiers[a]);
            EmptySlot(*_poolSoldiers[b]);
            OnProgressFinished(next);
            return;
        }
    }
}

// Raises the event without any change, to make the listeners look at the pool again.
void PoolScript::CheckAvaliabilityOfSoldiers() {
    OnNewSoldierTrained.Raise();
}

// Rebuilds both lists from the scene, clearing them first so that a repeated call does not list
// anything twice. The order found here becomes the row order that decides which slot is filled or
// emptied first.
void PoolScript::FindPoolSoldiers() {
    engine::Engine& engine = engine::Engine::Get();
    _poolSoldiers.clear();
    for (PoolSoldier* slot : engine.FindObjectsOfType<PoolSoldier>(true)) _poolSoldiers.emplace_back(slot);
    _baseBuildings.clear();
    for (BaseBuilding* building : engine.FindObjectsOfType<BaseBuilding>(true))
        _baseBuildings.emplace_back(building);
}

// ---------------------------------------------------------------------------------------------
// Barracks, hints and the end of the match

void PoolScript::AddBuildingIfNotExist(BaseBuilding& baseBuilding, int _iSiblingIndex) {
    const SpawnManager* spawner = SpawnManager::Instance.Get();
    if (spawner == nullptr || !spawner->LevelData() || _iSiblingIndex < 0) return;
    const SoldierTypeList& picked = spawner->LevelData()->PickedSoldiers();
    const int pickedCount = static_cast<int>(picked.size());
    // With three picked soldiers, the indexes 0 to 2 each name one; a barracks with a higher index
    // is left untouched.
    if (_iSiblingIndex >= pickedCount) return;
    if (m_iBuildingCounter > pickedCount) {
        baseBuilding.GetObject().SetActive(false);
        return;
    }
    if (IsRegistered(baseBuilding)) return;

    // Must come before the binding below: the nested registration returns only because it finds
    // the barracks in this list.
    _baseBuildings.emplace_back(&baseBuilding);
    SubscribeOnBuilding(baseBuilding);
    baseBuilding.GetObject().SetActive(true);
    // Binding registers again, which the test above ends.
    if (m_iBuildingCounter < pickedCount)
        baseBuilding.SetupBuildingWithSoldierTypeObject(picked[_iSiblingIndex]);
    ++m_iBuildingCounter;
    OnAddBuildingAction.Raise();
}

void PoolScript::SubscribeOnBuilding(BaseBuilding& baseBuilding) {
    // One listener per barracks, however often a barracks reopens: two would place every soldier twice.
    baseBuilding.onProgressFinished.Unsubscribe(this, &PoolScript::OnProgressFinished);
    baseBuilding.onProgressFinished.Subscribe(this, &PoolScript::OnProgressFinished);
}

void PoolScript::HiglightTipsForDisabledSoldierType(const SoldierTypeList& soldierTypes) {
    if (!SoldierOfTypeIsAvaliable(SoldierType::Untrained)) {
        if (m_highlightManager) m_highlightManager->HighlightTimeBarAndBuyVariable();
        return;
    }
    // A villager waits: point at the barracks that would train what the figure wants. A pulse may run
    // listeners of its own, so the list is walked by index.
    for (std::size_t i = 0; i < _baseBuildings.size(); ++i) {
        // Holds its own copy of the reference, since a listener that adds a barracks could make
        // the vector reallocate and leave a reference into it dangling.
        const engine::Ref<BaseBuilding> building = _baseBuildings[i];
        if (!building || !building->TrainedSoldierType()) continue;
        // Compares kinds, so a barracks counts whatever upgrade level of that kind the figure asks
        // for.
        const SoldierType bound = building->TrainedSoldierType()->SoldierType();
        const bool wanted = std::any_of(soldierTypes.begin(), soldierTypes.end(), [bound](const auto& type) {
            return type && type->SoldierType() == bound;
        });
        if (wanted) building->HighLightBarack();
    }
}

void PoolScript::HighlightTimeAndBuyButton() {
    if (m_highlightManager) m_highlightManager->HighlightTimeBarAndBuyVariable();
}

void PoolScript::HighLightBarrack(BaseBuilding* _baseBuilding) {
    if (_baseBuilding != nullptr) _baseBuilding->HighLightBarack();
}

void PoolScript::HighlightBuyButton() {
    if (m_highlightManager) m_highlightManager->HighlightBuyVariable();
}

void PoolScript::StopFastForward() {
    // The component is optional; a pool object without one has nothing to switch off.
    if (FastForward* fastForward = GetComponent<FastForward>()) fastForward->OnToggleValueChanged(false);
}

void PoolScript::DisableInteraction(bool /*enable*/) {
    for (const engine::Ref<PoolSoldier>& slot : _poolSoldiers)
        if (slot) EmptySlot(*slot);
}

void PoolScript::AssignPoolToObject(const engine::Ref<DisableGroupComponent>& /*poolScript*/) {}

// Compares addresses, so two barracks that train the same type count as two.
bool PoolScript::IsRegistered(const BaseBuilding& baseBuilding) const noexcept {
    return std::any_of(
        _baseBuildings.begin(), _baseBuildings.end(),
        [&baseBuilding](const engine::Ref<BaseBuilding>& b) { return b.Get() == &baseBuilding; });
}

// ---------------------------------------------------------------------------------------------

void PoolScript::PutInSlot(PoolSoldier& slot, const std::shared_ptr<SoldierTypeObject>& type) {
    slot.EnableThisSoldierType(type, true);
}

// Gives the slot the empty type, which the free-slot searches look for. The count and the event
// are left to the caller.
void PoolScript::EmptySlot(PoolSoldier& slot) {
    slot.EnableThisSoldierType(_disabledSoldier, true);
}

// The highlight manager is optional; without it an arrival loses only its pulse.
void PoolScript::PulsePoolMarker() {
    if (m_highlightManager) m_highlightManager->DoHighlightPool();
}

GW_REGISTER_COMPONENT(PoolScript);

}  // namespace battle
