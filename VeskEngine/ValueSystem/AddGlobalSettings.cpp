/*
 * Looks up the global store at execution and passes it to the inherited AddValue, which picks the
 * amount by the kind of Index; a null store skips the addition.
 */
#include "VeskEngine/ValueSystem/AddGlobalSettings.h"

#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "VeskEngine/ValueSystem/GlobalStoreFor.h"
#include "engine/content/Reflect.h"

namespace VeskEngine::Events {

GW_REGISTER_POLYMORPHIC(AddGlobalSettings, IEvent);

void AddGlobalSettings::Execute(engine::Transform* emitter) {
    if (VeskValueSystem::GlobalSettings* store =
            VeskValueSystem::detail::GlobalStoreFor("AddGlobalSettings", "nothing was added", emitter))
        AddValue(*store);
}

}  // namespace VeskEngine::Events
