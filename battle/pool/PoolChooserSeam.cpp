/*
 * Hands each chooser request to a static hook when one is set and otherwise drops it. The hooks
 * are shared by all pools, and the pool argument is not read.
 */
#include "battle/pool/PoolChooserSeam.h"

namespace battle {

// The test matters because calling an empty std::function throws. The list is lent by reference,
// so a hook that wants it later must copy it.
void PoolChooserSeam::SendTypeChoice(PoolScript& /*pool*/, const PoolScript::SoldierTypeList& types,
                                     ActivateWithPoolFigureScript* figure, engine::Transform* uiTransform) {
    // Becomes: if (pool.ChooseBetweenPoolSoldiersScript())
    //              pool.ChooseBetweenPoolSoldiersScript()->SendListToChoose(types, figure, uiTransform);
    if (typeChoiceSent) typeChoiceSent(types, figure, uiTransform);
}

// The options go on as they come, even an empty list, together with the unit they concern.
void PoolChooserSeam::SendUpgradeChoice(PoolScript& /*pool*/,
                                        const std::vector<PoolScript::SoldierObjectReplaceClass>& options,
                                        ActivateWithPoolFigureScript* figure, engine::Transform* uiTransform,
                                        BaseUnit* baseUnit) {
    // Becomes: if (pool.ChooseBetweenPoolSoldiersScript())
    //              pool.ChooseBetweenPoolSoldiersScript()->SendListToChoose(options, figure, uiTransform,
    //                                                                       baseUnit);
    if (upgradeChoiceSent) upgradeChoiceSent(options, figure, uiTransform, baseUnit);
}

void PoolChooserSeam::Close(PoolScript& /*pool*/) {
    // Becomes: if (pool.ChooseBetweenPoolSoldiersScript())
    // pool.ChooseBetweenPoolSoldiersScript()->DisableAll();
    if (closeRequested) closeRequested();
}

}  // namespace battle
