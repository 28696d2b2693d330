/*
 * Spells out a level's mode and registers its asset type.
 */
#include "battledata/LevelModeData.h"

#include "engine/content/Reflect.h"

namespace battle {

std::string_view LevelModeName(LevelModeData::LevelMode mode) noexcept {
    // Any value but HARD comes out as NORMAL.
    return mode == LevelModeData::LevelMode::HARD ? "HARD" : "NORMAL";
}

GW_REGISTER_ASSET(LevelModeData);

}  // namespace battle
