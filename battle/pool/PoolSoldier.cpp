/*
 * Keeps one soldier type as held state and mirrors it into a pair of pictures and an optional
 * animator. EnableOnlyThisObject writes the shown and the held type together, while
 * EnableTemplateTexture decides which picture of the pair is visible. Both pick UI images or
 * sprite renderers by the same flag and skip references that are not set.
 */
#include "battle/pool/PoolSoldier.h"

#include "battledata/SoldierTypeObject.h"
#include "engine/animation/Animator.h"
#include "engine/content/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace battle {

void PoolSoldier::Awake() {
    // A slot starts greyed whatever it holds; the pool lights it up when something arrives.
    EnableOnlyThisObject(_assignedSoldierTypeObject);
    EnableTemplateTexture(false);
}

void PoolSoldier::EnableThisSoldierType(const std::shared_ptr<SoldierTypeObject>& soldierTypeObject,
                                        bool enable) {
    EnableOnlyThisObject(soldierTypeObject);
    EnableTemplateTexture(enable);
}

void PoolSoldier::EnableOnlyThisObject(const std::shared_ptr<SoldierTypeObject>& soldierTypeObject) {
    _assignedSoldierTypeObject = soldierTypeObject;
    _activeSoldier = soldierTypeObject;
    // Both fields are already cleared here, but the pictures keep the previous type's sprites, and
    // EnableThisSoldierType still switches between them afterwards.
    if (!soldierTypeObject) return;
    if (_animator)
        _animator->SetTrigger(soldierTypeObject->SoldierType() == SoldierType::Disabled ? "Deactive"
                                                                                        : "Active");
    // Tested after the trigger, so a slot with fixed pictures still animates.
    if (!useObjectTexture) return;
    if (useUiImages) {
        if (_activatedUiImage) _activatedUiImage->sprite = soldierTypeObject->ActivatedSoldierTexture();
        if (_deactivatedUiImage) _deactivatedUiImage->sprite = soldierTypeObject->DeactivatedSoldierTexture();
    } else {
        if (_activatedImage) _activatedImage->sprite = soldierTypeObject->ActivatedSoldierTexture();
        if (_deactivatedImage) _deactivatedImage->sprite = soldierTypeObject->DeactivatedSoldierTexture();
    }
}

void PoolSoldier::EnableTemplateTexture(bool enable) {
    if (useUiImages) {
        if (_activatedUiImage) _activatedUiImage->SetEnabled(enable);
        if (_deactivatedUiImage) _deactivatedUiImage->SetEnabled(!enable);
    } else {
        if (_activatedImage) _activatedImage->SetEnabled(enable);
        if (_deactivatedImage) _deactivatedImage->SetEnabled(!enable);
    }
}

// Touches neither sprites nor animator, and Holds keeps answering for the old type; a type set
// before Awake is the one Awake takes up.
void PoolSoldier::SetAssignedSoldierTypeObject(const std::shared_ptr<SoldierTypeObject>& soldierTypeObject) {
    _assignedSoldierTypeObject = soldierTypeObject;
}

bool PoolSoldier::Holds(SoldierType soldierType) const noexcept {
    // An absent type matches no kind, not even Disabled.
    return _activeSoldier && _activeSoldier->SoldierType() == soldierType;
}

GW_REGISTER_COMPONENT(PoolSoldier);

}  // namespace battle
