#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneService.h"

namespace frontend {

/// Conversions between the preference store's ints and bools, on the match controller's object (the
/// controller adds it). One per scene: a second copy removes its own component.
class PrefsSaveManager final : public engine::Component {
public:
    /// The first one set up; absent once it is gone, never cleared.
    static inline engine::SceneService<PrefsSaveManager> Instance;

    template <class V>
    void Reflect(V& /*v*/) {}

    /// Takes the role unless a live one holds it; then it removes its own component.
    void Awake() override;

    /// 1 for true, 0 for false.
    [[nodiscard]] static constexpr int boolToInt(bool val) noexcept { return val ? 1 : 0; }
    /// True for any value but 0.
    [[nodiscard]] static constexpr bool intToBool(int val) noexcept { return val != 0; }
};

}  // namespace frontend
