#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace battle {

/// A generic pay button with a fixed price: a click takes the price from the wallet and plays the
/// training sound. What the player gets for it is whatever else the scene wires to the same button.
class InvestPoints : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("_soldierImage", _soldierImage);
        v("_purchaseButton", _purchaseButton);
        v("_pointsText", _pointsText);
        v("_points", _points);
        v.Method("SetPointsText", &InvestPoints::SetPointsText);
        v.Method("OnPurchaseSoldier", &InvestPoints::OnPurchaseSoldier);
        v.Method("OnCheckIfEnoughPoints", &InvestPoints::OnCheckIfEnoughPoints);
    }

    /// Shows the price, listens to the wallet, checks the button at once and listens to its clicks.
    void Start() override;

    /// The pay button.
    [[nodiscard]] const engine::Ref<engine::Button>& PurchaseButton() const noexcept {
        return _purchaseButton;
    }
    /// The price.
    [[nodiscard]] int Points() const noexcept { return _points; }

    /// Sets the price and shows it in decimal on the price label.
    void SetPointsText(int points);
    /// Sets the picture on the button.
    void SetSoldierTexture(std::shared_ptr<engine::Sprite> texture);
    /// Pays the price and plays the training sound.
    void OnPurchaseSoldier();
    /// Makes the button interactable exactly when `points` covers the price; a derived button may
    /// apply its own rule.
    virtual void OnCheckIfEnoughPoints(int points);

    // Editor fields; the picture changes only through SetSoldierTexture and the price through
    // SetPointsText once the button has started.
    engine::Ref<engine::Image> _soldierImage;
    engine::Ref<engine::Button> _purchaseButton;
    engine::Ref<engine::Text> _pointsText;
    int _points = 0;
};

}  // namespace battle
