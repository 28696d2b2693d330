/*
 * Looks up the global store through GlobalStoreFor when executed and hands it to the inherited
 * AddFloat with the carried value; a null store ends the call with nothing changed.
 */
#include "VeskEngine/ValueSystem/AddFloatGlobalSettings.h"

#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "VeskEngine/ValueSystem/GlobalStoreFor.h"
#include "engine/content/Reflect.h"

namespace VeskEngine::Events {

GW_REGISTER_POLYMORPHIC(AddFloatGlobalSettings, IFloatEvent);

void AddFloatGlobalSettings::Execute(engine::Transform* emitter, float value) {
    if (VeskValueSystem::GlobalSettings* store =
            VeskValueSystem::detail::GlobalStoreFor("AddFloatGlobalSettings", "nothing was added", emitter))
        AddFloat(*store, value);
}

}  // namespace VeskEngine::Events
