/*
 * Turns the polled left button into paired phases, with m_pressed remembering an open press so
 * that Canceled follows only a Started.
 */
#include "frontend/PointerPressAction.h"

#include "engine/content/Reflect.h"
#include "engine/input/Input.h"

namespace frontend {

GW_REGISTER_COMPONENT(PointerPressAction);

void PointerPressAction::Update() {
    // A release is looked for only in a later Update than the press, so Performed always precedes
    // Canceled.
    if (!m_pressed && engine::Input::GetMouseButtonDown(0)) {
        m_pressed = true;
        CallBack(InputActionPhase::Started);
        CallBack(InputActionPhase::Performed);
    } else if (m_pressed && !engine::Input::GetMouseButton(0)) {
        m_pressed = false;
        CallBack(InputActionPhase::Canceled);
    }
}

void PointerPressAction::OnDisable() {
    if (!m_pressed) return;
    m_pressed = false;
    CallBack(InputActionPhase::Canceled);
}

void PointerPressAction::CallBack(InputActionPhase phase) {
    callbacks.Invoke(static_cast<int>(phase));
    OnCallback.Raise(InputActionContext{phase});
}

}  // namespace frontend
