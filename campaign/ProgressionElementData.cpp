/*
 * Keeps an element's bought state in the global value store, not in the asset: IsPurchased reads
 * the boolean, SetPurchase writes it and passes a price that is due to the ProgressionManager.
 */
#include "campaign/ProgressionElementData.h"

#include <string>

#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "campaign/ProgressionManager.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"

namespace campaign {

GW_REGISTER_ASSET(ProgressionElementData);

bool ProgressionElementData::IsPurchased() const {
    if (!m_dataValueUnlock) return false;
    VeskValueSystem::GlobalSettings* store = VeskValueSystem::GlobalSettings::Instance.Get();
    return store != nullptr && store->GetValue(m_dataValueUnlock);
}

void ProgressionElementData::SetPurchase(bool bInvestStars) const {
    VeskValueSystem::GlobalSettings* store = VeskValueSystem::GlobalSettings::Instance.Get();
    if (store == nullptr) {
        engine::Log::Error("ProgressionElementData/SetPurchase: no global settings to store '" + Name() +
                           "' as bought in");
        return;
    }
    ProgressionManager* manager = ProgressionManager::Instance.Get();
    // A free grant needs no manager, so a missing one stops the call only when the price is due.
    if (bInvestStars && manager == nullptr) {
        // Storing it without taking the price would give the element away.
        engine::Log::Error("ProgressionElementData/SetPurchase: no ProgressionManager to invest the " +
                           std::to_string(StarsToPurchase()) + " stars of '" + Name() +
                           "'; it stays unbought");
        return;
    }
    // Both checks precede this write, so a call they stop changes nothing. With 10 spendable stars
    // and a cost of 3, InvestStars then raises the invested stars by 3, leaving 7.
    store->SetValue(m_dataValueUnlock, true);
    if (bInvestStars) manager->InvestStars(StarsToPurchase());
}

}  // namespace campaign
