#include "engine/ui/UiPointer.h"

#include <algorithm>
#include <functional>

#include "engine/core/ErrorBoundary.h"
#include "engine/core/Object.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Receivers.h"
#include "engine/input/Input.h"
#include "engine/physics/WorldPointer.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {

struct UiPointer::Shared {
    const UiPointer* owner = nullptr;
    bool pressTakenThisFrame = false;  // a press this frame went to UI (which may have closed since)
    int pressPointerId = -1;
    // A release this frame ended a press the UI took: it is the UI's too, even when its handlers closed
    // the element it landed on.
    bool releaseTakenThisFrame = false;
    int releasePointerId = -1;
};

namespace {

bool Live(const Component* c) noexcept {
    return c != nullptr && !c->IsBeingDestroyed() && c->IsActiveAndEnabled();
}

template <class T>
bool IsA(const Component& c) {
    return ClassIndex::Matches(ClassIndex::QueryOf<T>(), c, c.ClassId());
}

bool DeclaresHandler(const Object& object, PointerEventKind kind) {
    for (const auto& c : object.Components()) {
        const Component* component = c.get();
        if (!IsA<PointerHandler>(*component) || !Live(component)) continue;
        if (const auto* handler = dynamic_cast<const PointerHandler*>(component))
            if (Has(handler->HandledPointerEvents(), kind)) return true;
    }
    return false;
}

// The nearest object from `hit` up to its canvas that declares a handler of `kind`; else `hit` itself.
Object* TargetOf(Object* hit, PointerEventKind kind) {
    if (hit == nullptr) return nullptr;
    for (Object* o = hit; o != nullptr; o = o->Parent()) {
        if (DeclaresHandler(*o, kind)) return o;
        if (o->GetComponent<Canvas>() != nullptr) break;
    }
    return hit;
}

using Handler = void (Component::*)(const PointerEvent&);

// Calls `handler` on every active, enabled component of `target`, over a snapshot taken first.
void Send(const Ref<Object>& target, Handler handler, const PointerEvent& event, const char* what) {
    Object* object = target.Get();
    if (object == nullptr || !object->ActiveInHierarchy()) return;
    for (const Ref<Component>& ref : Receivers(*object)) {
        Component* c = ref.Get();
        if (!Live(c)) continue;
        Guarded(c, what, [&] { (c->*handler)(event); });
    }
}

// The hovered element and its ancestors up to (and with) its canvas, deepest first.
void ChainOf(Object* hit, std::vector<Ref<Object>>& chain) {
    chain.clear();
    for (Object* o = hit; o != nullptr; o = o->Parent()) {
        chain.emplace_back(o);
        if (o->GetComponent<Canvas>() != nullptr) break;
    }
}

bool Contains(const std::vector<Ref<Object>>& chain, const Ref<Object>& object) {
    return std::any_of(chain.begin(), chain.end(), [&](const Ref<Object>& o) { return o == object; });
}

}  // namespace

UiPointer::UiPointer() : m_shared(std::make_shared<Shared>()) {
    m_shared->owner = this;
    // The world pointer asks this before it lets a press reach a collider. The test holds only a weak
    // link, so it answers "no" once this service is gone.
    if (Engine* engine = Engine::Current()) {
        std::weak_ptr<Shared> weak = m_shared;
        engine->GetService<WorldPointer>().SetOverUiTest([weak] {
            const std::shared_ptr<Shared> shared = weak.lock();
            return shared != nullptr && shared->owner != nullptr && shared->owner->IsPointerOverUI();
        });
    }
}

UiPointer::~UiPointer() {
    m_shared->owner = nullptr;
}

void UiPointer::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Input) Dispatch();
    if (phase == FramePhase::Start) {
        m_frameHit.valid = false;
        m_frameHit.hit = nullptr;
    }
    if (phase == FramePhase::EndOfFrame) {
        m_shared->pressTakenThisFrame = false;
        m_shared->releaseTakenThisFrame = false;
    }
}

// One object and its subtree, for the canvas whose sorting order and scale are given. A nested canvas is
// left to its own walk: its elements are hit (or not) by its own state and order. Each element is
// placed once, in the space of the element it sits in (`space`), and m_chain holds the placements of the
// elements above it, so that no rectangle is worked out again for each of its descendants.
void UiPointer::Walk(Object& object, const CanvasWalk& canvas, const Rect& space, bool canvasRoot) const {
    if (!object.IsAlive() || !object.ActiveSelf()) return;
    RectTransform* rect = nullptr;  // the one its children are placed in
    bool takesInput = false;
    for (const auto& c : object.Components()) {
        Component& component = *c;
        if (!component.IsAlive()) continue;
        if (IsA<Canvas>(component)) {
            if (!canvasRoot) return;
        } else if (IsA<RectTransform>(component)) {
            if (rect == nullptr) rect = static_cast<RectTransform*>(&component);
        } else if (IsA<Button>(component) || IsA<Toggle>(component) || IsA<Slider>(component) ||
                   IsA<Dropdown>(component)) {
            // A Button, Toggle, Slider or Dropdown takes pointer input without being marked.
            takesInput = takesInput || (component.IsEnabled() && !component.IsBeingDestroyed());
        }
    }
    // A rectangle whose removal is pending takes no input, yet its children are still placed in it.
    const bool element = rect != nullptr && !rect->IsBeingDestroyed() &&
                         (takesInput || (rect->raycastTarget && rect->IsEnabled()));
    if (canvasRoot || rect == nullptr) {
        // The canvas is the screen and places its children in its layout space; an object without a
        // rectangle leaves its children in the space around it.
        if (element && Canvas::ScreenRect().Contains(canvas.pixels))
            m_hits.push_back({canvas.sortingOrder, 0, &object});
        for (const auto& child : object.Children()) Walk(*child, canvas, space, false);
        return;
    }
    m_chain.push_back(rect->PlaceIn(space));
    if (element && RectTransform::ScreenRectOf(m_chain, canvas.scale).Contains(canvas.pixels))
        m_hits.push_back({canvas.sortingOrder, 0, &object});
    const Rect inner = m_chain.back().local;
    for (const auto& child : object.Children()) Walk(*child, canvas, inner, false);
    m_chain.pop_back();
}

void UiPointer::Collect(Vector2 pixels) const {
    m_hits.clear();
    Engine* engine = Engine::Current();
    if (engine == nullptr) return;
    engine->FindObjectsOfType<Canvas>(m_canvases);
    for (Canvas* canvas : m_canvases) {
        if (!Live(canvas)) continue;
        const CanvasWalk walk{canvas->sortingOrder, canvas->ScaleFactor(), pixels};
        m_chain.clear();
        Walk(canvas->GetObject(), walk, RectTransform::CanvasSpace(walk.scale), true);
    }
    if (m_hits.size() < 2) return;
    for (Candidate& c : m_hits) c.order = engine->SceneOrderOf(*c.object);
    std::sort(m_hits.begin(), m_hits.end(), [](const Candidate& a, const Candidate& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder > b.sortingOrder : a.order > b.order;
    });
}

std::vector<Object*> UiPointer::HitTestAll(Vector2 pixels) const {
    Collect(pixels);
    std::vector<Object*> out;
    out.reserve(m_hits.size());
    for (const Candidate& c : m_hits) out.push_back(c.object);
    return out;
}

Object* UiPointer::HitTest(Vector2 pixels) const {
    Collect(pixels);
    return m_hits.empty() ? nullptr : m_hits.front().object;
}

Object* UiPointer::PrimaryHit() const {
    const PrimaryPointer p = Input::GetPrimaryPointer();
    if (!p.present) return nullptr;
    Engine* engine = Engine::Current();
    const bool inInput = engine != nullptr && engine->InPhase(FramePhase::Input);
    if (!inInput) return HitTest(p.position);
    const std::uint64_t frame = engine->GetClock().frameCount;
    if (m_frameHit.valid && m_frameHit.frame == frame && m_frameHit.pointerId == p.id &&
        m_frameHit.position == p.position)
        return m_frameHit.hit.Get();
    Object* hit = HitTest(p.position);
    m_frameHit = FrameHit{true, frame, p.id, p.position, Ref<Object>(hit)};
    return hit;
}

bool UiPointer::IsPointerOverUI() const {
    if (m_shared->pressTakenThisFrame || m_shared->releaseTakenThisFrame) return true;
    return PrimaryHit() != nullptr;
}

bool UiPointer::IsPointerOverUI(int pointerId) const {
    if (m_shared->pressTakenThisFrame && m_shared->pressPointerId == pointerId) return true;
    if (m_shared->releaseTakenThisFrame && m_shared->releasePointerId == pointerId) return true;
    if (pointerId == -1) {
        if (!Input::MousePresent()) return false;
        if (Input::TouchCount() == 0) return PrimaryHit() != nullptr;
        return HitTest(Input::MousePosition()) != nullptr;
    }
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        if (touch.fingerId != pointerId) continue;
        return i == 0 ? PrimaryHit() != nullptr : HitTest(touch.position) != nullptr;
    }
    return false;
}

void UiPointer::Dispatch() {
    const PrimaryPointer p = Input::GetPrimaryPointer();
    // Nothing points at the screen and nothing is left to end: the UI has nothing to do this frame.
    if (!p.present && !m_pressing && m_hoverChain.empty() && !m_hovered) return;
    Object* hit = PrimaryHit();
    // What the pointer is over once this frame's handlers ran: the frame's hit, or the test after a release.
    Object* after = hit;

    PointerEvent event;
    event.pointerId = p.id;
    event.screenPosition = p.position;
    if (Camera* camera = Camera::Main()) event.worldPosition = camera->ScreenToWorldPoint(p.position);
    event.hovered = Ref<Object>(hit);

    auto release = [&] {
        if (!m_pressing) return;
        PointerEvent e = event;
        e.pressed = m_pressTarget;
        e.delta = p.position - m_lastPosition;
        const Ref<Object> pressTarget = m_pressTarget;
        const Ref<Object> clickTarget = m_clickTarget;
        const Ref<Object> dragTarget = m_dragTarget;
        const bool dragged = m_dragging;
        if (m_pressOnUi) {
            m_shared->releaseTakenThisFrame = true;
            m_shared->releasePointerId = m_pressPointerId;
        }
        m_pressOnUi = false;
        m_pressing = false;
        m_dragging = false;
        m_hit = nullptr;
        m_pressTarget = nullptr;
        m_clickTarget = nullptr;
        m_dragTarget = nullptr;

        Send(pressTarget, &Component::OnPointerUp, e, "OnPointerUp");
        // A drag taken by another object that handles drags (a scrolling parent) is not a click on this
        // one; a finger that only wobbled over a plain button still clicks it.
        const bool dragElsewhere = dragged && !(dragTarget == clickTarget) && dragTarget &&
                                   DeclaresHandler(*dragTarget, PointerEventKind::BeginDrag);
        // The up handlers may have changed what is under the pointer: one fresh test for the rest.
        after = p.present ? HitTest(p.position) : nullptr;
        if (clickTarget && !dragElsewhere) {
            if (after != nullptr && clickTarget == TargetOf(after, PointerEventKind::Click))
                Send(clickTarget, &Component::OnPointerClick, e, "OnPointerClick");
        }
        if (dragged) {
            e.hovered = Ref<Object>(after);
            Send(dragTarget, &Component::OnEndDrag, e, "OnEndDrag");
        }
    };

    // A release and a new press between two frames: the old press ends first.
    const bool releasedThenPressed = p.down && p.up && p.held;
    if (releasedThenPressed) release();

    if (p.down) {
        m_pressing = true;
        m_dragging = false;
        m_pressPosition = p.position;
        m_lastPosition = p.position;
        m_pressPointerId = p.id;
        m_hit = Ref<Object>(hit);
        m_pressOnUi = hit != nullptr;
        m_pressTarget = Ref<Object>(TargetOf(hit, PointerEventKind::Down));
        m_clickTarget = Ref<Object>(TargetOf(hit, PointerEventKind::Click));
        m_dragTarget = Ref<Object>(TargetOf(hit, PointerEventKind::BeginDrag));
        if (hit != nullptr) {
            m_shared->pressTakenThisFrame = true;
            m_shared->pressPointerId = p.id;
            PointerEvent e = event;
            e.pressed = m_pressTarget;
            Send(m_pressTarget, &Component::OnPointerDown, e, "OnPointerDown");
        }
    } else if (p.held && m_pressing && m_dragTarget) {
        PointerEvent e = event;
        e.pressed = m_pressTarget;
        e.delta = p.position - m_lastPosition;
        if (!m_dragging) {
            if ((p.position - m_pressPosition).Length() >= dragThreshold) {
                m_dragging = true;
                m_lastPosition = p.position;
                Send(m_dragTarget, &Component::OnBeginDrag, e, "OnBeginDrag");
                Send(m_dragTarget, &Component::OnDrag, e, "OnDrag");
            }
        } else if (!(e.delta == Vector2{})) {
            m_lastPosition = p.position;
            Send(m_dragTarget, &Component::OnDrag, e, "OnDrag");
        }
    }

    if (p.up && !releasedThenPressed) release();

    UpdateHover(after, event);
}

void UiPointer::UpdateHover(Object* hit, const PointerEvent& event) {
    // The frame's hit may have been closed or destroyed by a handler since: then nothing is hovered.
    if (hit != nullptr && (hit->IsBeingDestroyed() || !hit->ActiveInHierarchy())) hit = nullptr;
    if (hit == nullptr && m_hoverChain.empty()) {
        m_hovered = nullptr;
        return;
    }
    m_hovered = Ref<Object>(hit);
    // Two lists swapped in turn, so that hovering the same element frame after frame allocates nothing.
    std::swap(m_oldChain, m_hoverChain);
    ChainOf(hit, m_hoverChain);
    if (m_oldChain == m_hoverChain) return;
    // Copies, since the handlers below may change what is hovered.
    const std::vector<Ref<Object>> old = m_oldChain;
    const std::vector<Ref<Object>> chain = m_hoverChain;
    PointerEvent e = event;
    e.hovered = m_hovered;
    for (const Ref<Object>& o : old)
        if (!Contains(chain, o)) Send(o, &Component::OnPointerExit, e, "OnPointerExit");
    for (const Ref<Object>& o : chain)
        if (!Contains(old, o)) Send(o, &Component::OnPointerEnter, e, "OnPointerEnter");
}

}  // namespace engine
