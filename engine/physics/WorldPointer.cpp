#include "engine/physics/WorldPointer.h"

#include <vector>

#include "engine/core/ErrorBoundary.h"
#include "engine/core/Object.h"
#include "engine/core/Receivers.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

using Handler = void (Component::*)();

// Calls `handler` on every live component of `object`, over a snapshot taken first.
void Send(const Ref<Object>& target, Handler handler, const char* what) {
    Object* object = target.Get();
    if (object == nullptr || !object->ActiveInHierarchy()) return;
    for (const Ref<Component>& ref : Receivers(*object)) {
        Component* c = ref.Get();
        if (c == nullptr || c->IsBeingDestroyed()) continue;
        Guarded(c, what, [&] { (c->*handler)(); });
    }
}

}  // namespace

void WorldPointer::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Input) Dispatch();
}

void WorldPointer::Dispatch() {
    const PrimaryPointer p = Input::GetPrimaryPointer();
    // With nothing pointing at the screen nothing is under the pointer; a press held before still ends.
    if (!p.present && !m_pressed && !m_hovered) return;
    const bool overUi = p.present && m_overUi && m_overUi();
    Ref<Object> under;
    if (!overUi && p.present)
        if (Camera* camera = Camera::Main())
            if (Collider* hit =
                    Engine::Get().GetService<PhysicsWorld>().PointerHit(*camera, p.position, mask))
                under = Ref<Object>(&hit->GetObject());

    // A release and a new press between two frames: the old press ends first.
    const bool releasedThenPressed = p.down && p.up && p.held;
    if (releasedThenPressed) {
        const Ref<Object> released = m_pressed;
        m_pressed = nullptr;
        Send(released, &Component::OnMouseUp, "OnMouseUp");
    }
    if (p.down) {
        m_pressed = under;
        Send(m_pressed, &Component::OnMouseDown, "OnMouseDown");
    } else if (p.held) {
        Send(m_pressed, &Component::OnMouseDrag, "OnMouseDrag");
    }
    if (p.up && !releasedThenPressed) {
        const Ref<Object> released = m_pressed;
        m_pressed = nullptr;
        Send(released, &Component::OnMouseUp, "OnMouseUp");
    }

    if (!(under == m_hovered)) {
        const Ref<Object> left = m_hovered;
        m_hovered = under;
        Send(left, &Component::OnMouseExit, "OnMouseExit");
    }
    Send(m_hovered, &Component::OnMouseOver, "OnMouseOver");
}

}  // namespace engine
