/*
 * Resolves the global store for value events and conditions, turning its absence into a logged
 * error and a null result.
 */
#include "VeskEngine/ValueSystem/GlobalStoreFor.h"

#include <string>

#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace VeskValueSystem::detail {

GlobalSettings* GlobalStoreFor(std::string_view user, std::string_view what, engine::Transform* emitter) {
    // Looked up on every call, so a store set up later is found.
    if (GlobalSettings* store = GlobalSettings::Instance.Get()) return store;
    engine::Log::Error(
        std::string(user) + ": there is no GlobalSettings in the scene, so " + std::string(what), emitter);
    return nullptr;
}

}  // namespace VeskValueSystem::detail
