#pragma once

#include <memory>

#include "engine/render/Sprite.h"

namespace campaign {

/// The two pictures of a level's marker on the map.
struct LevelSettings {
    template <class V>
    void Reflect(V& v) {
        v("LevelUnlocked", LevelUnlocked);
        v("LevelLocked", LevelLocked);
    }

    std::shared_ptr<engine::Sprite> LevelUnlocked;  ///< the marker of an open level
    std::shared_ptr<engine::Sprite> LevelLocked;    ///< the marker of a locked level
};

}  // namespace campaign
