#pragma once

#include <string>

#include "VeskEngine/Events/Events.h"
#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"

namespace VeskEngine::Events {

/// An event that sets a bool parameter of an animation controller: `animator` when set, else the one on
/// the emitter's object, looked up at each call. With neither, it does nothing and says nothing.
class SetAnimationBoolEvent final : public IEvent, public IBoolEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("animator", animator);
        v("boolName", boolName);
        v("_enable", _enable);
    }

    /// Sets `boolName` to `_enable`.
    void Execute(engine::Transform* emitter) override;
    /// Sets `boolName` to `value`.
    void Execute(engine::Transform* emitter, bool value) override;

    engine::Ref<engine::Animator> animator;
    std::string boolName = "myBool";
    bool _enable = true;
};

}  // namespace VeskEngine::Events
