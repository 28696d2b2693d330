/*
 * Compares one total with the price of each listed card and passes the result on in two ways: as
 * the picture's colour and as the drag permission that DragAndDrop tests on pointer input. It
 * keeps no total of its own, so cards change only when the check is called.
 */
#include "battle/buying/PurchaseSoldierManager.h"

#include "battle/buying/DragAndDrop.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"

namespace battle {

GW_REGISTER_COMPONENT(PurchaseSoldierManager);

void PurchaseSoldierManager::CheckIfObjectsAreAffordable(int points) {
    engine::Log::Info("update points", this);
    constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
    for (const engine::Ref<campaign::SoldierPurchaseObject>& entry : _soldierPurchaseObjects) {
        campaign::SoldierPurchaseObject* card = entry.Get();
        if (card == nullptr) continue;
        // A card without a soldier type counts as price 0, so a total of 0 already frees it.
        const int price = card->AssignedSoldier() ? card->AssignedSoldier()->PointsCost() : 0;
        const bool affordable = points >= price;
        if (engine::Image* picture = card->SoldierImage())
            picture->color = affordable ? kWhite : _deactivatedColor;
        if (auto* drag = card->GetComponent<DragAndDrop>()) drag->CanBeDragged(affordable);
    }
}

}  // namespace battle
