/*
 * Hands the float passed to Execute on to the inherited SetFloat with the global store as target;
 * a null result from the lookup ends the run without a write.
 */
#include "VeskEngine/ValueSystem/SetFloatGlobalSettings.h"

#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "VeskEngine/ValueSystem/GlobalStoreFor.h"
#include "engine/content/Reflect.h"

namespace VeskEngine::Events {

GW_REGISTER_POLYMORPHIC(SetFloatGlobalSettings, IFloatEvent);

void SetFloatGlobalSettings::Execute(engine::Transform* emitter, float value) {
    if (VeskValueSystem::GlobalSettings* store =
            VeskValueSystem::detail::GlobalStoreFor("SetFloatGlobalSettings", "no value was set", emitter))
        SetFloat(*store, value);
}

}  // namespace VeskEngine::Events
