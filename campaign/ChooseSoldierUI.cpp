#include "campaign/ChooseSoldierUI.h"

#include <algorithm>
#include <string>

#include "campaign/ProgressionManager.h"
#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace campaign {

GW_REGISTER_COMPONENT(ChooseSoldierUI);

namespace {

// The children to throw away: a snapshot, so destroying them cannot disturb the walk, without those
// already on their way out (a panel shown twice in one frame must not take a placed card off twice).
std::vector<engine::Ref<engine::Object>> LiveChildren(const engine::Transform* container) {
    std::vector<engine::Ref<engine::Object>> out;
    if (container == nullptr) return out;
    for (const auto& child : container->GetObject().Children())
        if (!child->IsBeingDestroyed()) out.emplace_back(child.get());
    return out;
}

}  // namespace

void ChooseSoldierUI::OnEnable() {
    // 1. Home is emptied.
    for (const engine::Ref<engine::Object>& child : LiveChildren(_parentTransform.Get()))
        if (child) engine::Destroy(*child);
    // 2. So is the placement area, and every placed card comes off the count.
    for (const engine::Ref<engine::Object>& child : LiveChildren(_parentPlacementTransform.Get())) {
        if (!child) continue;
        if (ProgressionManager* manager = ProgressionManager::Instance.Get()) {
            const auto* card = child->GetComponentInChildren<SoldierPurchaseObject>();
            manager->SubstractSoldier(card != nullptr ? card->AssignedSoldier() : nullptr);
        }
        if (child) engine::Destroy(*child);
    }
    // 3.
    _soldierButtonList.clear();
    // 4. Fewest needed stars first; empty slots go last and get no card.
    std::stable_sort(_list.begin(), _list.end(), [](const auto& a, const auto& b) {
        if (!a || !b) return a && !b;
        return a->NeededStars() < b->NeededStars();
    });
    // 5.
    const SoldierPurchaseObject* cardTemplate = _soldierPurchaseObject.Get();
    engine::Transform* home = _parentTransform.Get();
    if (cardTemplate == nullptr || home == nullptr) {
        engine::Log::Error(std::string("ChooseSoldierUI: no ") +
                               (cardTemplate == nullptr ? "_soldierPurchaseObject" : "_parentTransform") +
                               " on '" + Name() + "', so no card is built",
                           this);
    } else {
        for (const std::shared_ptr<battle::SoldierTypeObject>& type : _list) {
            if (!type || !type->NotInPurchaseMenu()) continue;
            engine::Object& copy = engine::Instantiate(cardTemplate->GetObject(), home);
            auto* card = copy.GetComponent<SoldierPurchaseObject>();
            if (auto* handle = copy.GetComponentInChildren<ButtonDragAndDrop>()) {
                handle->parentPlacementTransform = _parentPlacementTransform;
                handle->placementCanvas = _placementCanvas;
                handle->startingCanvas = _parentTransform;
                _soldierButtonList.emplace_back(handle);
            }
            // The container's layout gives the card its place.
            if (auto* rect = copy.GetComponent<engine::RectTransform>())
                rect->PlaceAtScreenPoint({0.0f, 0.0f});
            else
                copy.GetTransform().SetPosition({});
            if (card != nullptr) {
                card->SetToAlwaysDraggable();
                card->SetSoldier(type);
            }
        }
    }
    // 6.
    if (ProgressionManager* manager = ProgressionManager::Instance.Get()) manager->CheckMinMaxSoldiers();
}

void ChooseSoldierUI::ActivateSoldiers(bool activate) {
    for (const engine::Ref<ButtonDragAndDrop>& handle : _soldierButtonList)
        if (ButtonDragAndDrop* h = handle.Get()) h->SetCanBeDraggedIfAtHome(activate);
}

void ChooseSoldierUI::DeactivateAllUIUnderThreshold(int starsCount) {
    for (const engine::Ref<ButtonDragAndDrop>& handle : _soldierButtonList)
        if (ButtonDragAndDrop* h = handle.Get()) h->ActivateSoldier(starsCount);
}

}  // namespace campaign
