/*
 * Writes _logString to the log, bare on a plain call and wrapped with the object's name and the
 * value on a bool call.
 */
#include "VeskEngine/Events/DebugLogEvent.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace VeskEngine::Events {

GW_REGISTER_POLYMORPHIC(DebugLogEvent, IEvent, IBoolEvent);

void DebugLogEvent::Execute(engine::Transform* emitter) {
    engine::Log::Info(_logString, emitter);
}

void DebugLogEvent::Execute(engine::Transform* emitter, bool value) {
    // Without an emitter the name is empty, so "door" logs as "SceneObject /door: ...".
    const std::string object = emitter != nullptr ? emitter->Name() : std::string();
    engine::Log::Info("SceneObject " + object + "/" + _logString + ": the component is active " +
                          (value ? "True" : "False"),
                      emitter);
}

}  // namespace VeskEngine::Events
