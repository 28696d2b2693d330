/*
 * Gives one soldier type's activated texture to whichever pictures are set.
 */
#include "battle/figures/ClickAblePoolSoldier.h"

#include <utility>

#include "engine/content/Reflect.h"

namespace battle {

void ClickAblePoolSoldier::SetImages(std::shared_ptr<battle::SoldierTypeObject> soldierTypeObject) {
    SoldierTypeObject = std::move(soldierTypeObject);
    // Tests the member, not the parameter, which the move above has left empty.
    if (!SoldierTypeObject) return;
    if (_activatedImage) _activatedImage->sprite = SoldierTypeObject->ActivatedSoldierTexture();
    if (_activatedUiImage) _activatedUiImage->sprite = SoldierTypeObject->ActivatedSoldierTexture();
}

GW_REGISTER_COMPONENT(ClickAblePoolSoldier);

}  // namespace battle
