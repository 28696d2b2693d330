#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace campaign {

/// The star badge the map places on every open level: one star object per normal-mode star and a mark
/// for a hard-mode result.
class LevelAchievemntsUnlock final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("m_liNormalModeStars", m_liNormalModeStars);
        v("m_goHardMode", m_goHardMode);
        v.Method("UnlockNormalMode", &LevelAchievemntsUnlock::UnlockNormalMode);
        v.Method("UnlockHardMode", &LevelAchievemntsUnlock::UnlockHardMode);
    }

    /// The star objects, first star first.
    [[nodiscard]] const std::vector<engine::Ref<engine::Object>>& liNormalModeStars() const noexcept {
        return m_liNormalModeStars;
    }
    /// The hard-mode mark.
    [[nodiscard]] const engine::Ref<engine::Object>& GoHardMode() const noexcept { return m_goHardMode; }

    /// Shows star object i (from 0) exactly when i < `iUnlockStars`.
    void UnlockNormalMode(int iUnlockStars);
    /// Shows the hard-mode mark exactly when `iHardMode` > 0.
    void UnlockHardMode(int iHardMode);

    std::vector<engine::Ref<engine::Object>> m_liNormalModeStars;
    engine::Ref<engine::Object> m_goHardMode;
};

}  // namespace campaign
