#pragma once

#include <string>

#include "VeskEngine/Events/Events.h"
#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"

namespace VeskEngine::Events {

/// An event that fires a trigger parameter of an animation controller: `animator` when set, else the one
/// on the emitter's object, looked up at each call. With neither, it does nothing and says nothing.
class SetAnimationTriggerEvent final : public IEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("animator", animator);
        v("triggerName", triggerName);
    }

    /// Fires `triggerName`.
    void Execute(engine::Transform* emitter) override;

    engine::Ref<engine::Animator> animator;
    std::string triggerName = "myBool";
};

}  // namespace VeskEngine::Events
