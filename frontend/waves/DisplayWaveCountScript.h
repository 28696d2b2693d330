#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace frontend {

/// The wave counter of a level's HUD: "current / count", from the spawner's wave announcements.
/// It needs a Text on its own object and subscribes before the spawner announces wave 0 (execution order).
class DisplayWaveCountScript final : public engine::Component {
public:
    template <class V>
    void Reflect(V& /*v*/) {}

    /// Takes the label on its own object and listens to the scene's spawner.
    void Start() override;
    /// Shows waveCount + 1, " / ", waveMax.
    void OnWaveChangeAction(int waveCount, int waveMax);

    engine::Ref<engine::Text> _waveText;
};

}  // namespace frontend
