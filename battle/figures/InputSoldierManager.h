#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace battle {

/// Brings the player's taps to the figures: in a frame in which the primary pointer is released it
/// finds the figures under it and taps one. Repeated taps on the same spot visit overlapping figures in
/// turn and wrap around; a release over no figure closes the soldier chooser popup.
class InputSoldierManager final : public engine::Component {
public:
    /// The colliders found under one release, in the order the physics query returned them.
    using ColliderArray = std::vector<engine::Ref<engine::Collider>>;

    template <class V>
    void Reflect(V& v) {
        v("_layerMask", _layerMask);
    }

    /// Acts on a release of the primary pointer.
    void Update() override;

    /// Whether both arrays are present, of the same length and hold the same collider at every position;
    /// two empty arrays are the same.
    [[nodiscard]] static bool AreArraysTheSame(const std::optional<ColliderArray>& first,
                                               const std::optional<ColliderArray>& second) noexcept;
    /// The cursor step over `stack`: the cursor wraps to 0 once it is not below the length; the collider
    /// at the cursor is returned and the cursor moves on, unless that collider no longer exists (then
    /// none, and the cursor stays). An empty stack gives none.
    [[nodiscard]] engine::Collider* SelectNext(const ColliderArray& stack) noexcept;

    // Editor fields.
    /// The layers figures are searched on (bit n = layer n).
    unsigned _layerMask = 0;

    /// The colliders found by the last release that was not a repeat; none before the first release.
    std::optional<ColliderArray> prevArrays;
    /// Cursor into prevArrays.
    int selectedIndex = 0;
};

}  // namespace battle
