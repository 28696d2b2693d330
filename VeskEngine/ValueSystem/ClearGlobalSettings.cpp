/*
 * Looks up the global store at execution and leaves the wipe, the rebuild of its table and the
 * announcements to DeleteAllPrefs; a null store skips them all.
 */
#include "VeskEngine/ValueSystem/ClearGlobalSettings.h"

#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "VeskEngine/ValueSystem/GlobalStoreFor.h"
#include "engine/content/Reflect.h"

namespace VeskEngine::Events {

GW_REGISTER_POLYMORPHIC(ClearGlobalSettings, IEvent);

void ClearGlobalSettings::Execute(engine::Transform* emitter) {
    if (VeskValueSystem::GlobalSettings* store = VeskValueSystem::detail::GlobalStoreFor(
            "ClearGlobalSettings", "no preference was wiped", emitter))
        store->DeleteAllPrefs();
}

}  // namespace VeskEngine::Events
