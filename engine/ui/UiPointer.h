#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct PointerEvent;
class Canvas;

/// The UI's pointer dispatch, a frame service in FramePhase::Input: Engine::Get().GetService<UiPointer>()
/// (every Canvas asks for it when it wakes). Making it hooks "is the pointer over UI" into the world
/// pointer (WorldPointer::SetOverUiTest), so presses that the UI takes never reach 2D colliders.
///
/// The pointer is the first touch when there is one (pointer id = its finger id), else mouse button 0 and
/// the mouse position (pointer id -1). With no touch and no mouse present (Input::PointerPresent) there
/// is nothing to test: no hit test runs, nothing is hovered (what was hovered gets its exit) and nothing
/// is over UI.
///
/// One hit test a frame: the first question in FramePhase::Input about the primary pointer (the world
/// pointer's "is it over UI", which runs first, or this dispatch) tests, and the rest of the phase reads
/// that result. So a panel that a world handler opens under the pointer in that phase takes neither the
/// press that opened it nor hover until the next frame. A release tests once more after the OnPointerUp
/// handlers ran, because they may have changed the UI: the click, the end of a drag and the hover of that
/// frame read that second result. Questions outside the Input phase test afresh.
///
/// Elements that take pointer input: objects active in the hierarchy, with a RectTransform, whose nearest
/// Canvas (on the object itself or its nearest ancestor with one) is active and enabled, that have an
/// active and enabled Button, Toggle, Slider or Dropdown, or whose enabled RectTransform is marked
/// raycastTarget.
/// The topmost element under the pointer is hit: the one on the canvas with the higher sortingOrder, then
/// the later one in hierarchy order (drawn later). The test walks only the trees of live canvases, each
/// canvas its own elements (a nested canvas's are its own).
///
/// Events go to every active and enabled component of their target object, each inside the engine's
/// error boundary. The target of an event is the nearest object, from the hit element up through its
/// parents, with a component that declares a handler of that event (engine/ui/PointerHandler.h); when
/// none does, the hit element itself.
/// - Press: OnPointerDown to the press's target (pointer-down bubbling).
/// - Release: OnPointerUp to the object that got the press (wherever the pointer is now); then
///   OnPointerClick to the press's click target when the pointer is still over an element with that same
///   click target, unless a drag began that went to another object declaring drag handling (a scrolling
///   parent); then OnEndDrag (event.hovered: the element under the pointer now, may be absent) when a
///   drag began.
/// - Drag: once a held pointer has moved dragThreshold pixels from where it pressed, OnBeginDrag and
///   OnDrag, then OnDrag in every frame it moves (event.delta: pixels since the last drag event).
/// - Hover: OnPointerEnter to the hit element and its ancestors when the pointer comes over them,
///   OnPointerExit when it leaves them (a deactivated or destroyed element gets no exit).
class UiPointer final : public EngineSystem {
public:
    UiPointer();
    ~UiPointer() override;
    UiPointer(const UiPointer&) = delete;
    UiPointer& operator=(const UiPointer&) = delete;

    /// How far (pixels) a held pointer moves before a drag begins.
    float dragThreshold = 10.0f;

    /// Dispatches this frame's pointer in FramePhase::Input; forgets this frame's press at its end.
    void OnPhase(FramePhase phase) override;

    /// Whether the pointer is over an element that takes pointer input, or a press this frame went to one, or
    /// a release this frame ended a press that went to one (its handlers may have closed the element).
    [[nodiscard]] bool IsPointerOverUI() const;
    /// The same for one pointer: -1 the mouse, else the touch with that finger id (false when absent).
    [[nodiscard]] bool IsPointerOverUI(int pointerId) const;
    /// The topmost element taking pointer input at `pixels` (screen, origin bottom left), or nullptr.
    /// Valid for the current call only.
    [[nodiscard]] Object* HitTest(Vector2 pixels) const;
    /// Every element taking pointer input at `pixels`, topmost first. Valid for the current call only.
    [[nodiscard]] std::vector<Object*> HitTestAll(Vector2 pixels) const;

    /// The object the held press went to (the pointer-down target), or nullptr.
    [[nodiscard]] Object* Pressed() const noexcept { return m_pressTarget.Get(); }
    /// The object being dragged, or nullptr when no drag is going on.
    [[nodiscard]] Object* Dragged() const noexcept { return m_dragging ? m_dragTarget.Get() : nullptr; }
    /// The element under the pointer as of this frame's dispatch, or nullptr.
    [[nodiscard]] Object* Hovered() const noexcept { return m_hovered.Get(); }

private:
    struct Shared;  // what the world pointer's over-UI test reads; outlives this service if need be
    struct Candidate {
        int sortingOrder;
        std::uint64_t order;  // hierarchy order: later is drawn later
        Object* object;
    };
    struct FrameHit {
        bool valid = false;
        std::uint64_t frame = 0;
        int pointerId = 0;
        Vector2 position;
        Ref<Object> hit;
    };

    void Dispatch();
    void UpdateHover(Object* hit, const PointerEvent& event);
    /// The hit under the primary pointer, tested once in the Input phase; nullptr with no pointer.
    Object* PrimaryHit() const;
    /// Every element taking pointer input at `pixels` into m_hits, topmost first.
    void Collect(Vector2 pixels) const;
    struct CanvasWalk {
        int sortingOrder;
        float scale;
        Vector2 pixels;
    };
    void Walk(Object& object, const CanvasWalk& canvas, const Rect& space, bool canvasRoot) const;

    std::shared_ptr<Shared> m_shared;
    Ref<Object> m_hit;          // the element hit by the press
    bool m_pressOnUi = false;   // the held press went to an element
    Ref<Object> m_pressTarget;  // got OnPointerDown, gets OnPointerUp
    Ref<Object> m_clickTarget;  // gets OnPointerClick on a release over the same target
    Ref<Object> m_dragTarget;   // gets the drag events
    bool m_pressing = false;
    bool m_dragging = false;
    Vector2 m_pressPosition;
    Vector2 m_lastPosition;
    int m_pressPointerId = -1;
    Ref<Object> m_hovered;
    std::vector<Ref<Object>> m_hoverChain;  // the hovered element and its ancestors that got OnPointerEnter
    std::vector<Ref<Object>> m_oldChain;    // the chain before this frame's hover, kept for its capacity
    mutable FrameHit m_frameHit;
    // Scratch of the hit test, kept for their capacity.
    mutable std::vector<Canvas*> m_canvases;
    mutable std::vector<Candidate> m_hits;
    mutable std::vector<RectTransform::Placed> m_chain;
};

}  // namespace engine
