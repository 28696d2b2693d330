/*
 * Works out a gate power's cost, strength and unlock state from the asset's own fields and the
 * scene-wide value store. Both numbers go through one helper that turns every missing piece into
 * 0, so an absent modifier leaves the base number as it is.
 */
#include "battle/powers/GateEffectData.h"

#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "engine/content/Reflect.h"
#include "engine/core/Saturating.h"

namespace battle {
namespace {

// The store's whole number under `modifier`; 0 without a modifier, a store or a value.
int ModifierValue(const std::shared_ptr<VeskValueSystem::IntegerValueData>& modifier) {
    if (!modifier) return 0;
    VeskValueSystem::GlobalSettings* store = VeskValueSystem::GlobalSettings::Instance.Get();
    return store != nullptr ? store->GetValue(modifier) : 0;
}

}  // namespace

int GateEffectData::Points() const {
    // A base of 50 with a stored modifier of -10 gives 40. The saturating add stops at the limits
    // of int instead of wrapping round.
    return engine::SaturatedAdd(_points, ModifierValue(_pointsModifier));
}

int GateEffectData::Amount() const {
    return engine::SaturatedAdd(_amount, ModifierValue(_valueModifier));
}

bool GateEffectData::Unlocked() const {
    if (!_unlockedModifierData) return false;
    VeskValueSystem::GlobalSettings* store = VeskValueSystem::GlobalSettings::Instance.Get();
    return store != nullptr && store->GetValue(_unlockedModifierData);
}

GW_REGISTER_ASSET(GateEffectData);

}  // namespace battle
