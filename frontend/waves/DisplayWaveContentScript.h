#pragma once

#include "battledata/SpawnLevel.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "engine/ui/LayoutGroup.h"
#include "frontend/waves/WaveContentObjScript.h"

namespace frontend {

/// The strip of a level's HUD that shows what each wave brings: when a wave begins it clears the strip
/// and adds one icon per entry of the wave that has enemies left (the picture and the count), one after
/// another on game time. It subscribes before the spawner announces wave 0 (execution order).
class DisplayWaveContentScript final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("_waveContentObj", _waveContentObj);
        v("_parentContainer", _parentContainer);
        v("_fSecondsBetweenSpawn", _fSecondsBetweenSpawn);
    }

    /// Listens to the scene's spawner for the waves that begin.
    void Start() override;
    /// Clears the strip and starts showing `spawnLevel`'s entries.
    void OnDisplayWaveContent(const battle::SpawnLevel& spawnLevel);
    /// Destroys every icon of the strip, last first (they go at the end of the frame).
    void ClearChildren();
    /// Adds an icon for each entry with enemies left, `_fSecondsBetweenSpawn` of game time apart.
    engine::Routine DisplayAfterAnother(const battle::SpawnLevel& spawnLevel);

    /// The icon template.
    engine::Ref<WaveContentObjScript> _waveContentObj;
    /// The strip the icons are made in; its layout places them.
    engine::Ref<engine::LayoutGroup> _parentContainer;
    float _fSecondsBetweenSpawn = 0.5f;
};

}  // namespace frontend
