/*
 * Wires a priced button to the wallet: the wallet's total decides whether it can be clicked, and a
 * click spends the price. Start writes the price first, then subscribes and checks. A payment
 * makes the wallet announce its new total, which comes back through OnCheckIfEnoughPoints, so the
 * button updates itself after its own purchase.
 */
#include "battle/points/InvestPoints.h"

#include <string>
#include <utility>

#include "battle/points/PointScript.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "frontend/AudioManager.h"

namespace battle {

void InvestPoints::Start() {
    SetPointsText(_points);
    if (!PointScript::Instance) {
        engine::Log::Error("InvestPoints/Start: no PointScript in the scene", this);
        return;
    }
    PointScript::Instance->OnUpdatePointsAction.Subscribe(this, &InvestPoints::OnCheckIfEnoughPoints);
    // The wallet shows its starting total before anyone listens, so without this call the button
    // would keep its scene state until the first change.
    OnCheckIfEnoughPoints(PointScript::Instance->Points());
    if (!_purchaseButton) {
        engine::Log::Error("InvestPoints/Start: no _purchaseButton", this);
        return;
    }
    _purchaseButton->AddListener(this, &InvestPoints::OnPurchaseSoldier);
}

void InvestPoints::SetPointsText(int points) {
    _points = points;
    if (_pointsText) {
        _pointsText->text = std::to_string(points);
    } else {
        engine::Log::Error("InvestPoints/SetPointsText: no _pointsText", this);
    }
}

void InvestPoints::SetSoldierTexture(std::shared_ptr<engine::Sprite> texture) {
    if (!_soldierImage) {
        engine::Log::Error("InvestPoints/SetSoldierTexture: no _soldierImage", this);
        return;
    }
    _soldierImage->sprite = std::move(texture);
}

void InvestPoints::OnPurchaseSoldier() {
    if (!PointScript::Instance) {
        engine::Log::Error("InvestPoints/OnPurchaseSoldier: no PointScript in the scene", this);
        return;
    }
    // With 120 points and a price of 50, the first click leaves 70 and the button stays on; the
    // second leaves 20 and switches it off.
    PointScript::Instance->OnInvestPoints(_points);
    if (!frontend::AudioManager::Instance) {
        engine::Log::Warning("InvestPoints/OnPurchaseSoldier: no AudioManager", this);
        return;
    }
    frontend::AudioManager::Instance->OnPlaySound(frontend::AudioManager::SoundType::TRAININGVILLAGER,
                                                  nullptr, 0.0f);
}

void InvestPoints::OnCheckIfEnoughPoints(int points) {
    if (!_purchaseButton) return;  // reported once at start
    _purchaseButton->interactable = points >= _points;
}

GW_REGISTER_COMPONENT(InvestPoints);

}  // namespace battle
