/*
 * Claims the global slot on awake, and builds the table only in the store that got it.
 */
#include "VeskEngine/ValueSystem/GlobalSettings.h"

#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace VeskValueSystem {

void GlobalSettings::Awake() {
    if (!Instance.Claim(*this)) {
        engine::Log::Error(
            "Cannot have multiple instances of global settings, use InitGlobalSettings instead", this);
        engine::Destroy(GetObject());
        // Leaves before Refresh, so the refused store never builds a table here.
        return;
    }
    Refresh(true);
}

GW_REGISTER_COMPONENT(GlobalSettings);

}  // namespace VeskValueSystem
