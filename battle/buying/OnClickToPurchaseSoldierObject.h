#pragma once

#include <memory>

#include "battledata/SoldierTypeObject.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace battle {

/// A buy button bound to one soldier type: it shows the type's price and picture, can be pressed while
/// the wallet covers the price, and a press pays and puts a soldier of the type straight into the pool,
/// as if a barracks had trained it. With the pool full of trained soldiers the bought one is lost and the
/// points stay spent.
class OnClickToPurchaseSoldierObject final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("_soldierTypeObject", _soldierTypeObject);
        v("_soldierImage", _soldierImage);
        v("_purchaseButton", _purchaseButton);
        v("_pointsText", _pointsText);
        v.Method("OnCheckIfEnoughPoints", &OnClickToPurchaseSoldierObject::OnCheckIfEnoughPoints);
        v.Method("OnPurchaseSoldier", &OnClickToPurchaseSoldierObject::OnPurchaseSoldier);
    }

    /// Shows the price and the picture, follows the wallet's total from now on and listens to the button.
    void Start() override;

    /// The button can be pressed exactly when `points` covers the price.
    void OnCheckIfEnoughPoints(int points);
    /// Pays the price, hands the pool a soldier of the type and plays TRAININGVILLAGER.
    void OnPurchaseSoldier();

    // Editor fields.
    /// The soldier sold.
    std::shared_ptr<SoldierTypeObject> _soldierTypeObject;
    /// Shows the type's full picture.
    engine::Ref<engine::Image> _soldierImage;
    engine::Ref<engine::Button> _purchaseButton;
    /// Shows the type's price.
    engine::Ref<engine::Text> _pointsText;
};

}  // namespace battle
