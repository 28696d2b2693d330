#pragma once

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"

namespace engine {

/// Sends the world pointer handlers (OnMouseDown, OnMouseDrag, OnMouseUp, OnMouseOver, OnMouseExit) to
/// the object whose collider is topmost under the pointer, seen through Camera::Main(). It runs in
/// FramePhase::Input once registered: Engine::Get().GetService<WorldPointer>().
///
/// The pointer is the first touch when there is one, else mouse button 0 and the mouse position.
/// A press goes to the object under the pointer; while the press is held that object gets OnMouseDrag
/// every following frame, and OnMouseUp on release wherever the pointer is then. The object under the
/// pointer gets OnMouseOver every frame and OnMouseExit when the pointer leaves it. While the "over UI"
/// test answers true, the world under the pointer counts as covered: no press starts and nothing is
/// hovered (a press already held still drags and releases). With no touch and no mouse present
/// (Input::PointerPresent) nothing is under the pointer and no query runs. Handlers go to every live
/// component of the object, whatever its enabled flag; an inactive object gets none.
class WorldPointer final : public EngineSystem {
public:
    /// Layers whose colliders the pointer can hit.
    LayerMask mask = Physics::DefaultQueryMask;

    /// Dispatches this frame's pointer in FramePhase::Input.
    void OnPhase(FramePhase phase) override;

    /// Sets the test that tells whether the pointer is over UI (the UI layer supplies it); empty means never.
    void SetOverUiTest(std::function<bool()> test) { m_overUi = std::move(test); }
    /// The object the held press went to, or nullptr. Valid for the current call only.
    [[nodiscard]] Object* Pressed() const noexcept { return m_pressed.Get(); }
    /// The object under the pointer as of this frame's dispatch, or nullptr. Valid for the current call only.
    [[nodiscard]] Object* Hovered() const noexcept { return m_hovered.Get(); }

private:
    void Dispatch();

    std::function<bool()> m_overUi;
    Ref<Object> m_pressed;
    Ref<Object> m_hovered;
};

}  // namespace engine
