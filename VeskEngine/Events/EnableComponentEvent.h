#pragma once

#include "VeskEngine/Events/Events.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace VeskEngine::Events {

/// An event that enables or disables one component.
class EnableComponentEvent final : public IEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("_component", _component);
        v("_enable", _enable);
    }

    /// Sets `_component` enabled as `_enable` says; when it is not set (or gone) it logs an error.
    void Execute(engine::Transform* emitter) override;

    engine::Ref<engine::Component> _component;
    bool _enable = false;
};

}  // namespace VeskEngine::Events
