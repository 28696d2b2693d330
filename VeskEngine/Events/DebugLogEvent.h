#pragma once

#include <string>

#include "VeskEngine/Events/Events.h"

namespace VeskEngine::Events {

/// An event that writes a designer's line to the log as information.
class DebugLogEvent final : public IEvent, public IBoolEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("_logString", _logString);
    }

    /// Logs `_logString`.
    void Execute(engine::Transform* emitter) override;
    /// Logs "SceneObject <emitter's object>/<_logString>: the component is active True" (or "False").
    void Execute(engine::Transform* emitter, bool value) override;

    std::string _logString;
};

}  // namespace VeskEngine::Events
