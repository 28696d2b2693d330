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
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {

struct UiPointer::Shared {
    const UiPointer* owner = nullptr;
    bool pressTakenThisFrame = false;  // a press this frame went to UI (which may have closed since)
    int pressPointerId = -1;
};

namespace {

bool Live(const Component* c) noexcept {
    return c != nullptr && !c->IsBeingDestroyed() && c->IsActiveAndEnabled();
}

// A Button, Toggle or Slider that is active and enabled: they take pointer input without being marked.
bool HasSelectable(const Object& object) {
    for (const auto& c : object.Components()) {
        const Component* component = c.get();
        if (!Live(component)) continue;
        if (dynamic_cast<const Button*>(component) != nullptr ||
            dynamic_cast<const Toggle*>(component) != nullptr ||
            dynamic_cast<const Slider*>(component) != nullptr)
            return true;
    }
    return false;
}

bool DeclaresHandler(const Object& object, PointerEventKind kind) {
    for (const auto& c : object.Components()) {
        const Component* component = c.get();
        if (!Live(component)) continue;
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
std::vector<Ref<Object>> ChainOf(Object* hit) {
    std::vector<Ref<Object>> chain;
    for (Object* o = hit; o != nullptr; o = o->Parent()) {
        chain.emplace_back(o);
        if (o->GetComponent<Canvas>() != nullptr) break;
    }
    return chain;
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
    if (phase == FramePhase::EndOfFrame) m_shared->pressTakenThisFrame = false;
}

std::vector<Object*> UiPointer::HitTestAll(Vector2 pixels) const {
    struct Candidate {
        int sortingOrder;
        std::size_t order;  // hierarchy order: later is drawn later
        Object* object;
    };
    std::vector<Candidate> hits;
    Engine* engine = Engine::Current();
    if (engine == nullptr) return {};
    const std::vector<RectTransform*> rects = engine->FindObjectsOfType<RectTransform>();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        RectTransform* rect = rects[i];
        if (rect->IsBeingDestroyed()) continue;
        Object& object = rect->GetObject();
        if (!object.ActiveInHierarchy()) continue;
        const Canvas* canvas = object.GetComponentInParent<Canvas>();
        if (!Live(canvas)) continue;
        if (!((rect->raycastTarget && rect->IsEnabled()) || HasSelectable(object))) continue;
        if (!rect->ScreenRect().Contains(pixels)) continue;
        hits.push_back({canvas->sortingOrder, i, &object});
    }
    std::sort(hits.begin(), hits.end(), [](const Candidate& a, const Candidate& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder > b.sortingOrder : a.order > b.order;
    });
    std::vector<Object*> out;
    out.reserve(hits.size());
    for (const Candidate& c : hits) out.push_back(c.object);
    return out;
}

Object* UiPointer::HitTest(Vector2 pixels) const {
    const std::vector<Object*> all = HitTestAll(pixels);
    return all.empty() ? nullptr : all.front();
}

bool UiPointer::IsPointerOverUI() const {
    if (m_shared->pressTakenThisFrame) return true;
    return HitTest(Input::GetPrimaryPointer().position) != nullptr;
}

bool UiPointer::IsPointerOverUI(int pointerId) const {
    if (m_shared->pressTakenThisFrame && m_shared->pressPointerId == pointerId) return true;
    if (pointerId == -1) return HitTest(Input::MousePosition()) != nullptr;
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        if (touch.fingerId == pointerId) return HitTest(touch.position) != nullptr;
    }
    return false;
}

void UiPointer::Dispatch() {
    const PrimaryPointer p = Input::GetPrimaryPointer();
    Object* hit = HitTest(p.position);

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
        if (clickTarget && !dragElsewhere) {
            Object* now = HitTest(p.position);  // the up handler may have changed what is under the pointer
            if (now != nullptr && clickTarget == TargetOf(now, PointerEventKind::Click))
                Send(clickTarget, &Component::OnPointerClick, e, "OnPointerClick");
        }
        if (dragged) {
            e.hovered = Ref<Object>(HitTest(p.position));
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

    UpdateHover(HitTest(p.position), event);
}

void UiPointer::UpdateHover(Object* hit, const PointerEvent& event) {
    m_hovered = Ref<Object>(hit);
    std::vector<Ref<Object>> chain = ChainOf(hit);
    const std::vector<Ref<Object>> old = std::move(m_hoverChain);
    m_hoverChain = chain;
    PointerEvent e = event;
    e.hovered = m_hovered;
    for (const Ref<Object>& o : old)
        if (!Contains(chain, o)) Send(o, &Component::OnPointerExit, e, "OnPointerExit");
    for (const Ref<Object>& o : chain)
        if (!Contains(old, o)) Send(o, &Component::OnPointerEnter, e, "OnPointerEnter");
}

}  // namespace engine
