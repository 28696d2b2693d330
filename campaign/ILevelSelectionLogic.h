#pragma once

#include "campaign/LevelList.h"
#include "engine/core/SceneService.h"

namespace campaign {

/// The map controller as the progression manager and the soldier pick see it (LevelSelectionLogic
/// implements it and claims `Instance` when it is set up): the row of the level whose panel is open.
class ILevelSelectionLogic {
public:
    virtual ~ILevelSelectionLogic() = default;

    /// The row of the level whose panel was opened last; nullptr before any was. Valid for the current
    /// call only.
    [[nodiscard]] virtual const LevelList* LastClickedLevel() const = 0;

    /// The controller of the running map; absent while none is claimed or once it is destroyed.
    static inline engine::SceneService<ILevelSelectionLogic> Instance;
};

}  // namespace campaign
