#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "frontend/PointerPressAction.h"

namespace frontend {

/// Drags its object (a camera) with the pointer while a press input action holds: the world point
/// grabbed when the press started stays under the pointer, with no limits on where the camera goes.
/// Bind a PointerPressAction's callbacks to its "OnDrag" in the scene.
class CameraDrag final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v.Method("OnDrag", &CameraDrag::OnDragPhase);
    }

    /// Looks the main camera up once. Without one it logs an error and never drags.
    void Awake() override;
    /// While a drag goes on, moves the object so that the grabbed point is under the pointer again.
    void LateUpdate() override;

    /// An input action's callback: started grabs the world point under the pointer; the drag then lasts
    /// while the callbacks say started or performed, and any other callback ends it.
    void OnDrag(const InputActionContext& context);
    /// The UI pointer's drag is another handler of the same name, which this component does not take.
    using engine::Component::OnDrag;
    /// The scene-wired form of OnDrag, given the phase's number as the action passes it.
    void OnDragPhase(int phase);

    /// The mouse position as a point of the world, through the main camera (the origin without one).
    [[nodiscard]] engine::Vector3 GetMousePosition() const;

    /// Whether a drag is going on.
    [[nodiscard]] bool IsDragging() const noexcept { return m_bDragging; }

    // Run-time state.
    engine::Vector3 m_v3Difference;
    engine::Vector3 m_v3Origin;
    engine::Ref<engine::Camera> m_camera;
    bool m_bDragging = false;
};

}  // namespace frontend
