#pragma once

// The global store as the value events and conditions reach it. Only their own .cpp files include this.

#include <string_view>

namespace engine {
class Transform;
}

namespace VeskValueSystem {

class GlobalSettings;

namespace detail {

/// GlobalSettings.Instance, or nullptr after logging "<user>: there is no GlobalSettings in the scene,
/// so <what>" as an error with the emitter as its context.
[[nodiscard]] GlobalSettings* GlobalStoreFor(std::string_view user, std::string_view what,
                                             engine::Transform* emitter);

}  // namespace detail
}  // namespace VeskValueSystem
