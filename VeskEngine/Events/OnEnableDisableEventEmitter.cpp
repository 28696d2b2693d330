/*
 * Maps enabling to true and disabling to false through InvertBool: with _invertBool set, enabling
 * sends true != true, which is false.
 */
#include "VeskEngine/Events/OnEnableDisableEventEmitter.h"

#include "engine/content/Reflect.h"

namespace VeskEngine::Events {

void OnEnableDisableEventEmitter::OnEnable() {
    Emit(InvertBool(true));
}

void OnEnableDisableEventEmitter::OnDisable() {
    Emit(InvertBool(false));
}

GW_REGISTER_COMPONENT(OnEnableDisableEventEmitter);

}  // namespace VeskEngine::Events
