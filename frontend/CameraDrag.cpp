/*
 * Turns pointer movement into camera movement: OnDrag records the grabbed world point and the
 * dragging flag, and LateUpdate uses both each frame until a callback clears the flag. Awake must
 * have found the camera first, since without it the flag stays false.
 */
#include "frontend/CameraDrag.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace frontend {

GW_REGISTER_COMPONENT(CameraDrag);

void CameraDrag::Awake() {
    m_camera = engine::Camera::Main();
    if (!m_camera)
        engine::Log::Error(
            "CameraDrag: no main camera (an active object tagged MainCamera with a Camera), "
            "so the view cannot be dragged",
            this);
}

void CameraDrag::LateUpdate() {
    if (!m_bDragging || !m_camera) return;
    engine::Transform& own = GetTransform();
    // The new position equals the old one plus origin minus pointer. With the object at x 0, the
    // grab at 3 and the pointer now over 5, the difference is 5 and the object moves to -2.
    m_v3Difference = GetMousePosition() - own.Position();
    own.SetPosition(m_v3Origin - m_v3Difference);
}

void CameraDrag::OnDrag(const InputActionContext& context) {
    if (context.started()) m_v3Origin = GetMousePosition();
    m_bDragging = m_camera && (context.started() || context.performed());
}

void CameraDrag::OnDragPhase(int phase) {
    OnDrag(InputActionContext{static_cast<InputActionPhase>(phase)});
}

engine::Vector3 CameraDrag::GetMousePosition() const {
    const engine::Camera* camera = m_camera.Get();
    if (camera == nullptr) return {};
    return camera->ScreenToWorldPoint(engine::Input::MousePosition());
}

}  // namespace frontend
