#pragma once

#include "VeskEngine/Events/Events.h"

namespace campaign {

/// A condition for designers' lists: true exactly while the map's level panel is shown (and the map
/// camera therefore does not pan). False where no map controller runs.
class RestrictedMovementOnMapCondition final : public VeskEngine::Events::ICondition {
public:
    template <class V>
    void Reflect(V& /*v*/) {}

    /// Whether the running map controller's panel restricts movement; the emitter is not used.
    [[nodiscard]] bool Execute(engine::Transform* emitter) override;
};

}  // namespace campaign
