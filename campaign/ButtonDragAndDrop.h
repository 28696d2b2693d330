#pragma once

#include <memory>

#include "battledata/LevelData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace campaign {

class SoldierPurchaseObject;

/// The drag handle of a pick card (a child of the card that also carries a button). Every completed drag
/// moves the card to the other container: from home into the placement area, or back, and the pick count
/// follows. While the card moves it is drawn above both containers, under their common parent.
///
/// A UI element's world position is where its pivot is on the screen (pixels, origin bottom left): the
/// pick's canvas lays out the screen itself.
class ButtonDragAndDrop final : public engine::Component, public engine::PointerHandler {
public:
    template <class V>
    void Reflect(V& v);

    /// Drags only: clicks go to the button beside it.
    [[nodiscard]] engine::PointerEventKind HandledPointerEvents() const noexcept override {
        return engine::PointerEventKind::BeginDrag | engine::PointerEventKind::Drag |
               engine::PointerEventKind::EndDrag;
    }

    /// Finds its card on its parents and takes its moving rect.
    void Start() override;

    /// Lifts the card out of its container, above both (CLICK, the drag-only part shown).
    void OnBeginDrag(const engine::PointerEvent& event) override;
    /// Moves the card with the pointer.
    void OnDrag(const engine::PointerEvent& event) override;
    /// Puts the card into the other container, wherever the drag ended, and counts it (STATIONED when
    /// placed, DROP when taken back).
    void OnEndDrag(const engine::PointerEvent& event) override;

    /// A card at home can be picked up exactly when `activate` and the collected stars cover its type;
    /// a placed card is left as it is, so it can always be taken back.
    void SetCanBeDraggedIfAtHome(bool activate);
    /// Passes the stars on to the card's lock overlay.
    void ActivateSoldier(int starsCount);
    /// One card fewer counted, then the pick's check.
    void RemoveSoldier();
    /// A card whose soldier kind the level does not allow cannot be pressed and shows its marker.
    void SetCanBeUsedInLevel(std::shared_ptr<battle::LevelData> levelData);
    /// Glides the moving rect back to `startPosition` by the fraction (scaled frame time x returnSpeed) of
    /// the way each frame, the first step at once, and sets it there exactly once it is within 0.1.
    engine::Routine MoveToStartPosition();

    /// The card, found on the handle's parents at start.
    [[nodiscard]] campaign::SoldierPurchaseObject* SoldierPurchaseObject() const noexcept {
        return _soldierPurchaseObject.Get();
    }

    /// The moving rect's world position when the last drag began; where the return routine goes.
    engine::Vector3 startPosition;
    /// The card's rect that a drag moves.
    engine::Ref<engine::RectTransform> _movementTransform;
    /// `_movementTransform`, taken at start.
    engine::Ref<engine::RectTransform> rectTransform;
    /// The container the next completed drag puts the card into.
    engine::Ref<engine::Transform> parentPlacementTransform;
    float returnSpeed = 5.0f;
    /// The pick's home container.
    engine::Ref<engine::Transform> startingCanvas;
    /// The container the last completed drag put the card into (none before the first).
    engine::Ref<engine::Transform> savedTransform;
    /// True while the card is in the placement area (placed), despite the name.
    bool isAtStart = false;
    /// Whether the three drag events act.
    bool IsInteractable = true;
    /// Shown on a card whose soldier kind the level does not allow.
    engine::Ref<engine::Object> _cannotBeUsedInLevelSceneObject;
    /// The pick panel's canvas, handed over by the panel; not otherwise used.
    engine::Ref<engine::Canvas> placementCanvas;

private:
    /// Finds the card on the handle's parents when it has none yet.
    campaign::SoldierPurchaseObject* Card();
    void ShowDragOnly(bool show);

    engine::Ref<campaign::SoldierPurchaseObject> _soldierPurchaseObject;
    engine::Ref<engine::Transform> startParent;  // the rect's parent when the last drag began; not read
    engine::Ref<engine::Transform> _startRect;   // the handle's parent at start; not read
};

template <class V>
void ButtonDragAndDrop::Reflect(V& v) {
    v("startPosition", startPosition);
    v("_movementTransform", _movementTransform);
    v("parentPlacementTransform", parentPlacementTransform);
    v("returnSpeed", returnSpeed);
    v("startingCanvas", startingCanvas);
    v("savedTransform", savedTransform);
    v("isAtStart", isAtStart);
    v("IsInteractable", IsInteractable);
    v("_cannotBeUsedInLevelSceneObject", _cannotBeUsedInLevelSceneObject);
    v.Method("SetCanBeDraggedIfAtHome", &ButtonDragAndDrop::SetCanBeDraggedIfAtHome);
    v.Method("ActivateSoldier", &ButtonDragAndDrop::ActivateSoldier);
    v.Method("RemoveSoldier", &ButtonDragAndDrop::RemoveSoldier);
    v.Method("SetCanBeUsedInLevel", &ButtonDragAndDrop::SetCanBeUsedInLevel);
}

}  // namespace campaign
