/*
 * Fills a soldier card from its type and sets its lock overlay from a star count. Start judges the
 * lock once, from the stars collected at that time; ActivateSoldier judges it again from a count
 * the caller passes. SetSoldier does not touch the overlay, so a card given another type after
 * Start needs ActivateSoldier for the two to match.
 */
#include "campaign/SoldierPurchaseObject.h"

#include <string>

#include "battle/buying/DragAndDrop.h"
#include "campaign/ButtonDragAndDrop.h"
#include "campaign/ProgressionManager.h"
#include "engine/content/Reflect.h"

namespace campaign {

GW_REGISTER_COMPONENT(SoldierPurchaseObject);

void SoldierPurchaseObject::Start() {
    if (engine::Object* dragOnly = _onlyVisibleDuringDrag.Get()) dragOnly->SetActive(false);
    // Equal counts are enough: a type that needs 5 stars is open at 5 and locked at 4. A card
    // without a type needs 0. An open card returns with its overlay left as it was.
    if (ProgressionManager::CurrentCollectedStars() >= NeededStars()) return;
    if (engine::Object* lock = _notUnlockedSceneObject.Get()) lock->SetActive(true);
    if (engine::Text* needed = _neededStars.Get()) needed->text = std::to_string(NeededStars());
    if (auto* handle = GetObject().GetComponentInChildren<ButtonDragAndDrop>())
        handle->SetCanBeDraggedIfAtHome(false);
}

void SoldierPurchaseObject::SetSoldier(std::shared_ptr<battle::SoldierTypeObject> soldier) {
    _assignedSoldier = std::move(soldier);
    // A null type is stored all the same, but the widgets keep their previous content.
    if (!_assignedSoldier) return;
    if (engine::Text* name = _soldierName.Get()) name->text = _assignedSoldier->DisplayName();
    if (engine::Text* points = _soldierPoints.Get())
        points->text = std::to_string(_assignedSoldier->PointsCost());
    if (engine::Text* description = _soldierDescription.Get())
        description->text = _assignedSoldier->Description();
    if (engine::Image* image = _soldierImage.Get())
        image->sprite = _assignedSoldier->ActivatedSoldierTexture();
}

void SoldierPurchaseObject::SetToAlwaysDraggable() {
    if (engine::Image* image = _soldierImage.Get()) image->color = engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    if (auto* worldCard = GetComponent<battle::DragAndDrop>()) worldCard->CanBeDragged(true);
}

void SoldierPurchaseObject::ActivateDraggableObjects(bool show) {
    if (engine::Object* dragOnly = _onlyVisibleDuringDrag.Get()) dragOnly->SetActive(show);
}

void SoldierPurchaseObject::ActivateSoldier(int starsCount) {
    if (engine::Text* needed = _neededStars.Get()) needed->text = std::to_string(NeededStars());
    // Locked while the stars fall short of the need, like the card's own start-up says.
    if (engine::Object* lock = _notUnlockedSceneObject.Get()) lock->SetActive(starsCount < NeededStars());
}

}  // namespace campaign
