/*
 * Sells one soldier type through a button. Start fills in the price and picture, then ties the
 * button to the wallet: each announced total goes to OnCheckIfEnoughPoints, which switches the
 * button, and a press goes to OnPurchaseSoldier, which pays first and then delivers through the
 * pool. A missing type, wallet or button ends Start early, so what was set up before that point
 * stays in place.
 */
#include "battle/buying/OnClickToPurchaseSoldierObject.h"

#include <string>

#include "battle/points/PointScript.h"
#include "battle/pool/PoolScript.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "frontend/AudioManager.h"

namespace battle {

GW_REGISTER_COMPONENT(OnClickToPurchaseSoldierObject);

void OnClickToPurchaseSoldierObject::Start() {
    if (!_soldierTypeObject) {
        engine::Log::Error("OnClickToPurchaseSoldierObject/Start: no _soldierTypeObject on '" + Name() + "'",
                           this);
        return;
    }
    if (engine::Text* price = _pointsText.Get())
        price->text = std::to_string(_soldierTypeObject->PointsCost());
    if (engine::Image* picture = _soldierImage.Get())
        picture->sprite = _soldierTypeObject->ActivatedSoldierTexture();
    if (!PointScript::Instance) {
        engine::Log::Error("OnClickToPurchaseSoldierObject/Start: no PointScript in the scene", this);
        return;
    }
    // Subscribing before the button is checked is harmless, because the handler itself returns
    // when there is no button.
    PointScript::Instance->OnUpdatePointsAction.Subscribe(
        this, &OnClickToPurchaseSoldierObject::OnCheckIfEnoughPoints);
    // Sets the button for the total already held, so it needn't wait for the next change.
    OnCheckIfEnoughPoints(PointScript::Instance->Points());
    if (!_purchaseButton) {
        engine::Log::Error("OnClickToPurchaseSoldierObject/Start: no _purchaseButton on '" + Name() + "'",
                           this);
        return;
    }
    _purchaseButton->AddListener(this, &OnClickToPurchaseSoldierObject::OnPurchaseSoldier);
}

void OnClickToPurchaseSoldierObject::OnCheckIfEnoughPoints(int points) {
    if (!_purchaseButton || !_soldierTypeObject) return;  // reported at start
    // An exact match is enough: at a price of 50, a total of 50 enables the button and 49 disables
    // it.
    _purchaseButton->interactable = points >= _soldierTypeObject->PointsCost();
}

void OnClickToPurchaseSoldierObject::OnPurchaseSoldier() {
    if (!_soldierTypeObject) return;  // reported at start
    // Both are needed before anything is paid, so points are not taken when there is no pool to
    // receive the soldier.
    if (!PointScript::Instance || !PoolScript::Instance) {
        engine::Log::Error(
            "OnClickToPurchaseSoldierObject/OnPurchaseSoldier: the scene needs a PointScript and a "
            "PoolScript",
            this);
        return;
    }
    PointScript::Instance->OnInvestPoints(_soldierTypeObject->PointsCost());
    // A pool holding only trained soldiers drops the bought one: the points stay spent.
    PoolScript::Instance->OnProgressFinished(_soldierTypeObject);
    if (frontend::AudioManager::Instance)
        frontend::AudioManager::Instance->OnPlaySound(frontend::AudioManager::SoundType::TRAININGVILLAGER,
                                                      nullptr, 0.0f);
}

}  // namespace battle
