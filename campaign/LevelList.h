#pragma once

#include <memory>

#include "battledata/LevelData.h"
#include "campaign/LevelSettings.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"

namespace campaign {

/// One level's row of the map: its marker, where its star badge goes, the build index of its scene and
/// the results read back from the saved entries. The build index is also the index part of the level's
/// result keys, so it must be the index of the level's own scene or its results are never found.
struct LevelList {
    template <class V>
    void Reflect(V& v) {
        v("LevelObject", LevelObject);
        v("Stats", Stats);
        v("LevelRelatedUnlockVisualObject", LevelRelatedUnlockVisualObject);
        v("LevelIndex", LevelIndex);
        v("unlocked", unlocked);
        v("isFinished", isFinished);
        v("m_iStarsCount", m_iStarsCount);
        v("levelSettings", levelSettings);
        v("LevelData", LevelData);
        v("expandLevelList", expandLevelList);
        v("expandLevelSettings", expandLevelSettings);
        v("m_iHardModeFinished", m_iHardModeFinished);
    }

    /// Normal-mode stars as loaded.
    [[nodiscard]] int StarsCount() const noexcept { return m_iStarsCount; }
    /// Hard-mode stars as loaded.
    [[nodiscard]] int HardModeFinished() const noexcept { return m_iHardModeFinished; }
    /// Sets the normal-mode stars (memory only).
    void SetStarsCount(int _starsCount) noexcept { m_iStarsCount = _starsCount; }
    /// Sets the hard-mode stars (memory only).
    void SetHardMode(int _iHardModeFinished) noexcept { m_iHardModeFinished = _iHardModeFinished; }

    // Editor fields, in their declared order.
    /// The marker on the map: its picture shows locked or open, and the map camera centres on it.
    engine::Ref<engine::SpriteRenderer> LevelObject;
    /// Parent of the star badge of an open level.
    engine::Ref<engine::Object> Stats;
    /// Optional; shown exactly while the level is open.
    engine::Ref<engine::Object> LevelRelatedUnlockVisualObject;
    /// Build index of the level's scene.
    int LevelIndex = 0;
    bool unlocked = false;    ///< worked out on every map set-up; never saved
    bool isFinished = false;  ///< the normal-mode finished flag as loaded
    int m_iStarsCount = 0;    ///< normal-mode stars as loaded
    LevelSettings levelSettings;
    /// The level's data; the map stores the chosen mode in it before loading the level.
    std::shared_ptr<battle::LevelData> LevelData;
    bool expandLevelList = true;      ///< fold-out state of the editor
    bool expandLevelSettings = true;  ///< fold-out state of the editor
    int m_iHardModeFinished = 0;      ///< hard-mode stars as loaded
};

}  // namespace campaign
