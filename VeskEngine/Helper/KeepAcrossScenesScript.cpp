/*
 * Asks the engine during Awake to keep this object, and does nothing more afterwards.
 */
#include "VeskEngine/Helper/KeepAcrossScenesScript.h"

#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"

namespace VeskHelper {

GW_REGISTER_COMPONENT(KeepAcrossScenesScript);

void KeepAcrossScenesScript::Awake() {
    engine::Engine::Get().DontDestroyOnLoad(GetObject());
}

}  // namespace VeskHelper
