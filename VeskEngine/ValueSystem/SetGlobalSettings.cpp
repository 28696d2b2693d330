/*
 * Runs the inherited SetValue against the global store, looked up afresh on each run; when the
 * lookup gives null, the configured value is written nowhere.
 */
#include "VeskEngine/ValueSystem/SetGlobalSettings.h"

#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "VeskEngine/ValueSystem/GlobalStoreFor.h"
#include "engine/content/Reflect.h"

namespace VeskEngine::Events {

GW_REGISTER_POLYMORPHIC(SetGlobalSettings, IEvent);

void SetGlobalSettings::Execute(engine::Transform* emitter) {
    if (VeskValueSystem::GlobalSettings* store =
            VeskValueSystem::detail::GlobalStoreFor("SetGlobalSettings", "no value was set", emitter))
        SetValue(*store);
}

}  // namespace VeskEngine::Events
