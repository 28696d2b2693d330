#pragma once

#include <functional>
#include <vector>

#include "battle/pool/PoolScript.h"

namespace battle {

// The pool's calls into the soldier chooser popup, in one place while the popup is being built: the
// type choice and the upgrade choice the pool opens, and the closing the menus ask for. Once
// battle/popup/ChooseBetweenPoolSoldiersScript.h exists, the three bodies in PoolChooserSeam.cpp become
// calls on `pool.ChooseBetweenPoolSoldiersScript()` (SendListToChoose twice, DisableAll), the pool's
// `_chooseBetweenPoolSoldiersScript` joins its Reflect, and this file and its hooks go away.
struct PoolChooserSeam {
    /// Observers of what the pool sends while no popup exists (tests set them; empty by default).
    static inline std::function<void(const PoolScript::SoldierTypeList&, ActivateWithPoolFigureScript*,
                                     engine::Transform*)>
        typeChoiceSent;
    static inline std::function<void(const std::vector<PoolScript::SoldierObjectReplaceClass>&,
                                     ActivateWithPoolFigureScript*, engine::Transform*, BaseUnit*)>
        upgradeChoiceSent;
    static inline std::function<void()> closeRequested;

    /// Opens the popup at `uiTransform` for `figure` with a button per type.
    static void SendTypeChoice(PoolScript& pool, const PoolScript::SoldierTypeList& types,
                               ActivateWithPoolFigureScript* figure, engine::Transform* uiTransform);
    /// Opens the popup's upgrade buttons at `uiTransform` for the occupied `figure`.
    static void SendUpgradeChoice(PoolScript& pool,
                                  const std::vector<PoolScript::SoldierObjectReplaceClass>& options,
                                  ActivateWithPoolFigureScript* figure, engine::Transform* uiTransform,
                                  BaseUnit* baseUnit);
    /// Closes the popup (DisableAll) when there is one.
    static void Close(PoolScript& pool);
};

}  // namespace battle
