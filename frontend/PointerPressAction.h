#pragma once

#include "engine/content/PersistentCall.h"
#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace frontend {

/// Where a press of an input action stands when it calls back.
enum class InputActionPhase { Started = 1, Performed = 2, Canceled = 3 };

/// What an input action hands its callbacks.
struct InputActionContext {
    InputActionPhase phase = InputActionPhase::Canceled;

    [[nodiscard]] bool started() const noexcept { return phase == InputActionPhase::Started; }
    [[nodiscard]] bool performed() const noexcept { return phase == InputActionPhase::Performed; }
    [[nodiscard]] bool canceled() const noexcept { return phase == InputActionPhase::Canceled; }
};

/// The pointer-press input action: the left mouse button. When it goes down the action calls back
/// started and then performed, in that frame; when it comes up, cancelled. Scene-wired calls receive the
/// phase's number (started 1, performed 2, cancelled 3), so a method such as CameraDrag's "OnDrag" is
/// wired without an argument; run-time listeners get the context.
class PointerPressAction final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("callbacks", callbacks);
    }

    /// Calls back for this frame's press or release of the button.
    void Update() override;
    /// A release the action did not see (it was disabled or its object inactive) must not leave a press
    /// standing: disabling a pressed action calls back cancelled.
    void OnDisable() override;

    /// Calls wired in the scene, given the phase's number.
    engine::PersistentCallList callbacks{engine::ArgumentKind::Int};
    /// Listeners added at run time, after the scene-wired calls.
    engine::Signal<const InputActionContext&> OnCallback;

private:
    void CallBack(InputActionPhase phase);

    bool m_pressed = false;
};

}  // namespace frontend
