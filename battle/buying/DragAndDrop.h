#pragma once

#include "campaign/SoldierPurchaseObject.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routines/Routine.h"

namespace battle {

/// A world card of the in-level soldier buying: a soldier card lying in the level that the player drags
/// with the pointer onto a barracks slot. Every barracks slot under the dropped card is set to train the
/// card's soldier type and charged its price; then the card glides back to where it was picked up.
///
/// The pre-level pick reads and writes whether the card reacts to the pointer without linking the battle
/// library, so every virtual hook is defined here in the header (the class has no key function, and its
/// type is known wherever the header is): the work itself is in DragAndDrop.cpp.
class DragAndDrop final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("returnSpeed", returnSpeed);
        v("_nearDropColor", _nearDropColor);
        v("_canBeDragged", _canBeDragged);
        v("isDragging", isDragging);
        v("startPosition", startPosition);
        v("startParent", startParent);
        v("_soldierPurchaseObject", _soldierPurchaseObject);
        v.Method("MoveToStartPosition", &DragAndDrop::StartReturn);
    }

    /// True while any card is held. The held card clears it when it goes, with its scene or alone, so a
    /// level left in the middle of a drag does not hand the next scene a card that seems held.
    static inline bool SOMETHING_IS_DRAGGED = false;

    /// Whether the card reacts to the pointer.
    [[nodiscard]] bool CanBeDragged() const noexcept { return _canBeDragged; }
    /// Lets the card react to the pointer, or not.
    void CanBeDragged(bool canBeDragged) noexcept { _canBeDragged = canBeDragged; }

    // Hooks.
    /// Takes the card beside it and its parent of now, the one it goes back under after a drop.
    void Awake() override { SetUp(); }
    /// A card taken away while held lets go of the hold.
    void OnDisable() override { LetGo(); }
    /// Lets go of a hold, and the return stops with the card.
    void OnDestroy() override { LetGo(); }
    /// The press: picks the card up (CLICK).
    void OnMouseDown() override { Press(); }
    /// Each frame while held: the card follows the pointer and takes its tint over a barracks slot.
    void OnMouseDrag() override { Drag(); }
    /// The release: the drop on the barracks slots under the card, then the return.
    void OnMouseUp() override { Release(); }

    /// The return routine: each frame of scaled time, the first at once, the card moves in x and y
    /// straight towards startPosition by at most returnSpeed times the frame time (z becomes 0); once its
    /// screen point is within 0.01 pixels of the start's, it is placed exactly there, back under
    /// startParent. The card's only routine: a new return or a press stops the one running.
    engine::Routine MoveToStartPosition();
    /// The screen point (pixels) of a world position through the main camera; without a main camera, the
    /// position's x and y.
    [[nodiscard]] static engine::Vector2 WorldToCanvasPoint(const engine::Vector3& worldPosition);

    /// Whether the return routine is moving the card.
    [[nodiscard]] bool IsReturning() const noexcept { return m_return.IsRunning(); }

    // Editor fields, in their declared order.
    /// World units per second of the return.
    float returnSpeed = 5.0f;
    /// The card picture's tint while the card is over a barracks slot.
    engine::Color _nearDropColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool _canBeDragged = false;
    /// The card is held.
    bool isDragging = false;
    /// Where the card returns to (world space); zero until first recorded.
    engine::Vector3 startPosition;
    /// The card's parent when it was set up.
    engine::Ref<engine::Transform> startParent;
    /// The card on the same object.
    engine::Ref<campaign::SoldierPurchaseObject> _soldierPurchaseObject;

private:
    void SetUp();
    void LetGo();
    void Press();
    void Drag();
    void Release();
    void StartReturn();
    void Tint(const engine::Color& color);

    engine::RoutineHandle m_return;
};

}  // namespace battle
