#pragma once

#include <memory>

#include "battledata/SoldierTypeObject.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace campaign {

/// A soldier card: the type's name, price, description and picture, a part shown only while the card is
/// dragged, and a lock overlay with the collected stars the type needs. The pre-level pick builds them in
/// its panel; the in-level buying lays them in the level as world cards.
class SoldierPurchaseObject final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("_assignedSoldier", _assignedSoldier);
        v("_soldierName", _soldierName);
        v("_soldierPoints", _soldierPoints);
        v("_soldierDescription", _soldierDescription);
        v("_soldierImage", _soldierImage);
        v("_onlyVisibleDuringDrag", _onlyVisibleDuringDrag);
        v("_notUnlockedSceneObject", _notUnlockedSceneObject);
        v("_neededStars", _neededStars);
        v.Method("SetSoldier", &SoldierPurchaseObject::SetSoldier);
        v.Method("SetToAlwaysDraggable", &SoldierPurchaseObject::SetToAlwaysDraggable);
        v.Method("ActivateDraggableObjects", &SoldierPurchaseObject::ActivateDraggableObjects);
        v.Method("ActivateSoldier", &SoldierPurchaseObject::ActivateSoldier);
    }

    /// The card's soldier type.
    [[nodiscard]] const std::shared_ptr<battle::SoldierTypeObject>& AssignedSoldier() const noexcept {
        return _assignedSoldier;
    }
    /// The card's picture.
    [[nodiscard]] engine::Image* SoldierImage() const noexcept { return _soldierImage.Get(); }

    /// Hides the drag-only part; a type that needs more collected stars than there are shows the lock
    /// overlay with the number and cannot be picked up by its handle.
    void Start() override;

    /// Makes `soldier` the card's type and shows its name (as it is, not localised), price, description
    /// and picture.
    void SetSoldier(std::shared_ptr<battle::SoldierTypeObject> soldier);
    /// Turns the picture opaque white and lets a world card on the same object be dragged.
    void SetToAlwaysDraggable();
    /// Shows or hides the drag-only part.
    void ActivateDraggableObjects(bool show);
    /// Shows the needed stars on the lock overlay, and the overlay exactly when `starsCount` is below them.
    void ActivateSoldier(int starsCount);

    // Editor fields.
    std::shared_ptr<battle::SoldierTypeObject> _assignedSoldier;
    engine::Ref<engine::Text> _soldierName;
    engine::Ref<engine::Text> _soldierPoints;
    engine::Ref<engine::Text> _soldierDescription;
    engine::Ref<engine::Image> _soldierImage;
    engine::Ref<engine::Object> _onlyVisibleDuringDrag;
    /// The lock overlay.
    engine::Ref<engine::Object> _notUnlockedSceneObject;
    /// The needed stars on the lock overlay.
    engine::Ref<engine::Text> _neededStars;

private:
    [[nodiscard]] int NeededStars() const noexcept {
        return _assignedSoldier ? _assignedSoldier->NeededStars() : 0;
    }
};

}  // namespace campaign
