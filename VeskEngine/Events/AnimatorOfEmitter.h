#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace VeskEngine::Events {

/// The controller the animation events drive: `chosen` when it is set and alive, else the one on the
/// emitter's object (nullptr when neither exists). Valid for the current call only.
[[nodiscard]] inline engine::Animator* AnimatorOfEmitter(const engine::Ref<engine::Animator>& chosen,
                                                         const engine::Transform* emitter) {
    if (engine::Animator* set = chosen.Get()) return set;
    return emitter != nullptr ? emitter->GetComponent<engine::Animator>() : nullptr;
}

}  // namespace VeskEngine::Events
