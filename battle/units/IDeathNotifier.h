#pragma once

#include "engine/core/Signal.h"

namespace battle {

/// Something of the player's side that can die and tells its run-time listeners when it does (the
/// player's units implement it). Enemies use it to drop a temporary look target once it has died.
class IDeathNotifier {
public:
    virtual ~IDeathNotifier() = default;

    /// The run-time listeners of the death; raised once, when it dies.
    [[nodiscard]] virtual engine::Signal<>& DeathSignal() noexcept = 0;
};

}  // namespace battle
