/*
 * Switches the parts of a star badge on or off to match the result counts passed in, passing over
 * references that are empty.
 */
#include "campaign/LevelAchievemntsUnlock.h"

#include <cstddef>

#include "engine/content/Reflect.h"

namespace campaign {

GW_REGISTER_COMPONENT(LevelAchievemntsUnlock);

void LevelAchievemntsUnlock::UnlockNormalMode(int iUnlockStars) {
    // The comparison is signed, so a count of -1 hides every star.
    for (std::size_t i = 0; i < m_liNormalModeStars.size(); ++i)
        if (engine::Object* star = m_liNormalModeStars[i].Get())
            star->SetActive(static_cast<long long>(i) < iUnlockStars);
}

void LevelAchievemntsUnlock::UnlockHardMode(int iHardMode) {
    if (engine::Object* mark = m_goHardMode.Get()) mark->SetActive(iHardMode > 0);
}

}  // namespace campaign
